#pragma once
// Draws one frame from a list of draw commands into an ARGB32 image surface, anti-aliased.
//
// Every picture goes through the caches: a sprite is rasterised once per pixel size and tint
// and blitted afterwards, a label once per text and style. Commands are sorted stably by their
// SortKey (see draw_command.h); the list itself is not changed.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/render/draw_command.h"
#include "platform/render/frame_surface.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_renderer.h"

namespace vials {

class Painter {
 public:
  explicit Painter(std::size_t spriteCacheBytes = SpriteCache::DEFAULT_MAX_BYTES,
                   std::size_t textCacheBytes = TextRenderer::DEFAULT_MAX_BYTES);

  // Fills the frame with `background`, then draws the commands in sort order. A command that
  // cannot be drawn (no sprite, a degenerate transform or clip, zero size) is skipped.
  void Paint(FrameSurface& frame, std::span<const DrawCommand> commands,
             const Color& background = Color::Black());
  // The same into any ARGB32 image surface.
  void Paint(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background);

  // Indices into `commands` in the order they are drawn.
  static std::vector<std::size_t> DrawOrder(std::span<const DrawCommand> commands);

  SpriteCache& Sprites() { return m_sprites; }
  TextRenderer& Text() { return m_text; }
  // A white disc fading out to its rim: the particles' sprite when they name none.
  const SpriteRef& SoftDisc() const { return m_softDisc; }

 private:
  void Draw(cairo_t* cr, const SpriteDraw& sprite);
  void Draw(cairo_t* cr, const LineDraw& line);
  void Draw(cairo_t* cr, const ParticlesDraw& particles);
  void Draw(cairo_t* cr, const TextDraw& text);

  SpriteCache m_sprites;
  TextRenderer m_text;
  SpriteRef m_softDisc;
  // Whether the rectangle (x, y, w, h) of a local space lands on the frame at all.
  bool OnFrame(const Affine& transform, double x, double y, double w, double h) const;

  std::vector<std::size_t> m_order;  // reused from frame to frame
  int m_frameWidth = 0;              // of the frame being painted
  int m_frameHeight = 0;
};

}  // namespace vials
