#pragma once
// Draws one frame from a list of draw commands into an ARGB32 image surface, anti-aliased.
//
// Every picture goes through the caches: a sprite is rasterised once per pixel size and tint
// and blitted afterwards, a label once per text and style. Commands are sorted stably by their
// SortKey (see draw_command.h); the list itself is not changed.
//
// Two ways to paint: Paint draws the whole frame; PaintChanges compares the list with the one
// painted last into the same target (see damage.h) and paints again only the rectangles whose
// pixels it changes, each in its own clipped pass, with the same result pixel for pixel. A
// frame that changes nothing paints nothing. Paths (lines, and anything under a mask) are
// anti-aliased along the clip they are drawn in, so a pass always holds such a drawing whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/draw_command.h"
#include "platform/render/frame_surface.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/surface_lru.h"
#include "platform/render/text_renderer.h"

namespace vials {

// Where a cached picture of rw × rh pixels goes: `matrix` maps its pixels to the frame's.
// `snapped`: the matrix is a whole-pixel translation, the picture copied 1:1.
struct PicturePlacement {
  Affine matrix;
  int rw = 0;
  int rh = 0;
  bool snapped = false;
};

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

  // Paints only what differs from the frame this painter last painted into `target` through
  // PaintChanges, and returns the rectangles it painted (none: the frame is unchanged). The
  // whole frame after Invalidate or Paint, on another target or size, or with another
  // background colour.
  std::span<const PixelRect> PaintChanges(cairo_surface_t* target, std::span<const DrawCommand> commands,
                                          const Color& background);
  std::span<const PixelRect> PaintChanges(FrameSurface& frame, std::span<const DrawCommand> commands,
                                          const Color& background = Color::Black());
  // The target's pixels are no longer what was painted (a lost or new surface, an expose):
  // the next PaintChanges paints everything.
  void Invalidate() { m_retained = false; }
  // The rectangles the last Paint or PaintChanges painted.
  std::span<const PixelRect> LastDamage() const { return m_damage; }
  // Where a command may touch the frame being painted, in whole pixels (empty when it draws
  // nothing), and whether a pass must hold all of it: a path is anti-aliased along the clip it
  // is drawn in, and Cairo places a resampled picture's sampling grid by the area painted, so
  // the pixels of either depend on the pass unless it holds the whole drawing.
  struct Reach {
    PixelRect rect;
    bool whole = false;
  };
  Reach Bounds(const DrawCommand& command);

  // Indices into `commands` in the order they are drawn.
  static std::vector<std::size_t> DrawOrder(std::span<const DrawCommand> commands);

  SpriteCache& Sprites() { return m_sprites; }
  TextRenderer& Text() { return m_text; }
  // A white disc fading out to its rim: the particles' sprite when they name none.
  const SpriteRef& SoftDisc() const { return m_softDisc; }

 private:
  struct TextPlacement {
    TextRenderer::Block block;
    PicturePlacement place;
  };

  void PaintFrame(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background,
                  bool changesOnly);
  // Draws the commands that meet `area` (every one when there is none) over the background.
  void PaintPass(cairo_t* cr, const Color& background, const PixelRect* area);

  std::optional<PicturePlacement> PlaceSprite(const SpriteDraw& sprite) const;
  std::optional<PicturePlacement> PlaceParticle(const ParticlesDraw& draw, const Sprite& sprite, const Particle& particle) const;
  std::optional<TextPlacement> PlaceText(const TextDraw& text);
  Reach ShapeBounds(const SpriteDraw& sprite);
  Reach ShapeBounds(const LineDraw& line);
  Reach ShapeBounds(const ParticlesDraw& particles);
  Reach ShapeBounds(const TextDraw& text);
  Reach ShapeBounds(const PathDraw& path);

  void Draw(cairo_t* cr, const SpriteDraw& sprite);
  void Draw(cairo_t* cr, const LineDraw& line);
  void Draw(cairo_t* cr, const ParticlesDraw& particles);
  void Draw(cairo_t* cr, const TextDraw& text);
  void Draw(cairo_t* cr, const PathDraw& path);
  // A filled path's picture: its outline and fill in frame pixels off the whole pixel where
  // the picture starts, so a path that stays where it is (a still tube's liquid) is painted once
  // and copied afterwards, and its pixels never depend on the pass that paints them.
  struct PathKey {
    std::vector<double> data;
    std::size_t hash = 0;
    bool operator==(const PathKey& other) const { return hash == other.hash && data == other.data; }
  };
  struct PathKeyHash {
    std::size_t operator()(const PathKey& key) const { return key.hash; }
  };
  // A path's key for the frame being painted and the pixels its picture covers; false when it
  // draws nothing there or is too large for a picture.
  bool KeyPath(const PathDraw& path, PathKey& key, PixelRect& rect) const;
  // The path's picture (kept, or painted now) and the frame pixels it covers; none when it was
  // filled in place (too large for a picture) or draws nothing.
  const CairoSurface* PathPicture(cairo_t* cr, const PathDraw& path, PixelRect& rect);
  // A path under no mask, copied onto the frame within `area` (the pass's).
  void DrawPath(cairo_t* cr, const PathDraw& path, const PixelRect& area);

  // Neighbouring sprites in draw order, turned alike and under one clip (the liquid of a tilted
  // glass): drawn upright into a scratch picture, which the painter blends onto the frame turned,
  // once, its clip reckoned pixel by pixel, instead of Cairo resampling each of them under the
  // clip. The group paints as one drawing, so each member's reach is the group's: a pass holds
  // all of it or none.
  struct TurnedGroup {
    std::size_t first = 0;  // into the commands in draw order
    std::size_t count = 0;
    PixelRect rect;
  };
  void FormGroups();
  // Paints within `area` only (the pass's).
  void DrawGroup(cairo_t* cr, const TurnedGroup& group, const PixelRect& area);
  // A turned sprite blended onto the frame within `area`; false when Cairo must draw it.
  bool DrawTurned(cairo_t* cr, const DrawCommand& command, const PixelRect& area);
  // Gives every member the union of the members' reach.
  void SpanGroup(TurnedGroup& group);
  // The last frame's group of the same drawings, or NONE.
  std::size_t GroupBefore(const TurnedGroup& group) const;

  static constexpr std::size_t PATH_CACHE_BYTES = 8u << 20;

  SpriteCache m_sprites;
  TextRenderer m_text;
  SpriteRef m_softDisc;
  SurfaceLru<PathKey, CairoSurface, PathKeyHash> m_paths{PATH_CACHE_BYTES};
  PathKey m_pathKey;  // reused from path to path
  CairoSurface m_pathMade;  // the picture painted last
  // Whether the rectangle (x, y, w, h) of a local space lands on the frame at all.
  bool OnFrame(const Affine& transform, double x, double y, double w, double h) const;

  std::vector<std::size_t> m_order;  // reused from frame to frame
  int m_frameWidth = 0;              // of the frame being painted
  int m_frameHeight = 0;
  // The browser painter's own state (its canvas keeps the picture); none on the desktop.
  std::shared_ptr<struct BackendState> m_backend;

  // This frame's commands in draw order, with their bounds.
  std::vector<const DrawCommand*> m_drawn;
  std::vector<Reach> m_bounds;
  // What the target holds: the last frame's commands in draw order (copies), their bounds.
  bool m_retained = false;
  cairo_surface_t* m_target = nullptr;
  int m_targetWidth = 0;
  int m_targetHeight = 0;
  Color m_background;
  std::vector<DrawCommand> m_last;
  std::vector<Reach> m_lastBounds;
  std::vector<const DrawCommand*> m_lastDrawn;
  std::vector<std::size_t> m_twins;
  std::vector<bool> m_kept;
  std::vector<std::size_t> m_groupOf;  // per command in draw order: its group, or NONE
  std::vector<TurnedGroup> m_groups;
  std::vector<std::size_t> m_lastGroupOf;
  std::vector<TurnedGroup> m_lastGroups;
  std::vector<bool> m_lastGroupKept;
  std::vector<std::uint32_t> m_scratch;  // a group's upright picture, reused
  DamageRegion m_region;
  std::vector<PixelRect> m_damage;
};

}  // namespace vials
