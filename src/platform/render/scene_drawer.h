#pragma once
// Turns a scene into one frame: collects the draw commands of every active renderer, world
// first through the main camera, then every canvas, and has the painter draw them.

#include <span>
#include <vector>

#include "platform/render/draw_command.h"
#include "platform/render/frame_surface.h"
#include "platform/render/painter.h"

namespace vials {

class Scene;

class SceneDrawer {
 public:
  // The commands of one frame of this size, in walk order (the painter sorts them).
  std::vector<DrawCommand> Collect(Scene& scene, int frameWidth, int frameHeight);
  // Collects and paints the whole of `frame`.
  void Draw(Scene& scene, FrameSurface& frame);
  // Collects and paints only what changed since this drawer's last frame into `frame` (see
  // Painter::PaintChanges); returns the rectangles painted, none when nothing changed.
  std::span<const PixelRect> DrawChanges(Scene& scene, FrameSurface& frame);

  Painter& GetPainter() { return m_painter; }
  std::size_t LastCommandCount() const { return m_commands.size(); }

 private:
  Painter m_painter;
  std::vector<DrawCommand> m_commands;  // reused between frames
};

}  // namespace vials
