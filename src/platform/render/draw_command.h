#pragma once
// What the painter draws: plain records that the renderer components fill each frame.
//
// Coordinates: every command carries `transform`, which maps its local space to frame pixels
// (origin top-left, y down). Local space has y up, like the world and the UI canvases, so a
// renderer passes camera.WorldToScreenTransform() * nodeWorldMatrix (or the canvas's
// canvasToScreen * rectangle matrix) and pictures come out upright. For drawing straight in
// pixels, PixelPlacement(x, y) puts the local origin at pixel (x, y) with y up.
//
// Order: by layer (the world, layer 0, before UI canvases on higher layers), then by z (larger
// z first: smaller z is nearer and drawn later), then by sorting order, then by hierarchy
// order; commands equal in all four keep the order they were given in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/color.h"
#include "platform/render/affine.h"
#include "platform/render/sprite.h"
#include "platform/render/text_renderer.h"

namespace vials {

// Maps local (y up) to pixels (y down) with the local origin at pixel (x, y), one unit a pixel.
constexpr Affine PixelPlacement(double x, double y) { return {1, 0, 0, -1, x, y}; }

struct SortKey {
  int layer = 0;                  // 0: the world; UI canvases above it
  float z = 0.0F;                 // world z: larger is farther and drawn first
  int sortingOrder = 0;           // smaller first among equal z
  std::int64_t hierarchyOrder = 0;  // depth-first position of the node: smaller first
};

// The painter's order, which the pointer's hit test walks backwards: true when `a` is drawn
// before `b`. A NaN z sorts as 0, so the order stays strict and weak.
bool DrawnBefore(const SortKey& a, const SortKey& b);

// The part of the frame a command may touch: a rectangle width × height centred on the local
// origin of `transform` (a mask's own node; a unit square scaled by the node by default).
// `bottomCornerRadius` rounds the two corners at local -y, in pixels, so the liquid in a
// round-bottomed glass keeps inside the glass; the top stays square for the layer at the brim.
struct ClipRect {
  Affine transform;
  double width = 1.0;
  double height = 1.0;
  double bottomCornerRadius = 0.0;
};

// A sprite filling a width × height rectangle placed by its pivot (0..1 across the rectangle,
// from its left and bottom edges; (0.5, 0.5) is the centre) at the local origin.
struct SpriteDraw {
  SpriteRef sprite;
  Affine transform;
  double width = 1.0;
  double height = 1.0;
  Point2 pivot{0.5, 0.5};
  Color color = Color::White();  // tint; alpha scales the picture's opacity
  bool preserveAspect = false;   // fit the natural aspect inside the rectangle, centred
  // The size changes from frame to frame (a pop or pulse animation): rasterise at a nearby
  // cached size and scale, instead of once per size.
  bool sizeAnimated = false;
};

// A straight line with a colour gradient from start to end, `width` local units thick.
struct LineDraw {
  Affine transform;
  Point2 from;
  Point2 to;
  Color fromColor = Color::White();
  Color toColor = Color::White();
  double width = 0.1;
  bool roundCaps = false;
};

// One particle: a sprite of `size` local units across, centred on `position`, turned by
// `rotation` radians (counter-clockwise, y up), tinted by `color` (alpha: opacity).
struct Particle {
  Point2 position;
  double size = 1.0;
  double rotation = 0.0;
  Color color = Color::White();
};

// A particle system's particles, drawn in the given order. No sprite: the painter's soft disc.
struct ParticlesDraw {
  Affine transform;
  SpriteRef sprite;
  std::vector<Particle> particles;
};

// A text label laid out in a width × height box placed by its pivot like a sprite.
struct TextDraw {
  Affine transform;
  std::string text;
  TextStyle style;
  double width = 100.0;
  double height = 100.0;
  Point2 pivot{0.5, 0.5};
};

// One stop of a gradient: at `offset` (0 at its start, 1 at its end) the colour is `color`.
struct GradientStop {
  double offset = 0.0;
  Color color = Color::White();
};

// A filled outline: the closed polygon through `points` (local units), anti-aliased. Filled
// with `color` when there are no stops, else with a linear gradient along the line from
// `gradientFrom` to `gradientTo` (local units) through the stops, whose colours carry on past
// either end.
struct PathDraw {
  Affine transform;
  std::vector<Point2> points;
  Color color = Color::White();
  Point2 gradientFrom;
  Point2 gradientTo;
  std::vector<GradientStop> stops;
  // The outline changes from frame to frame (a turning glass's liquid): filled in place each
  // time rather than painted once into a picture and copied.
  bool moving = false;
};

struct DrawCommand {
  SortKey key;
  std::optional<ClipRect> clip;  // none: the whole frame
  std::variant<SpriteDraw, LineDraw, ParticlesDraw, TextDraw, PathDraw> shape;
};

// Indices into `commands` in the order they are drawn, into `order` (reused: a frame allocates
// nothing once it has grown). Commands equal in their keys keep their given order.
void SortDrawOrder(std::span<const DrawCommand> commands, std::vector<std::size_t>& order);

}  // namespace vials
