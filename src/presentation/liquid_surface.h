#pragma once
// The liquid of a glass as level layers: pure geometry, no scene. The glass's inside is a
// convex polygon in the glass's own frame (x across from its axis, y up from the inner bottom:
// straight walls, a rounded bottom, closed across the mouth). A layer is the part of it between
// two lines level in the world, wherever the glass is turned, each line's height found by
// bisection on the area below it, so that every layer keeps one slot's area at every tilt. The
// top surface may turn a little off level (the slosh); the layers below it stay level and
// nothing lies above it.
//
// Tilts are in degrees, counter-clockwise as the world sees the glass turn (the scene's z
// turn); 0 stands the glass upright, 90 lays it on its left side. A height is measured along
// the world's up in the glass's frame, from the inner bottom: the world height over the
// glass's origin for a glass of scale one.

#include <span>
#include <vector>

#include "platform/render/affine.h"

namespace vials::liquid {

using Polygon = std::vector<Point2>;

// A glass's inside, in its own units.
struct GlassShape {
  double halfWidth = 0.4;  // the inner walls stand at ±halfWidth
  double radius = 0.4;     // the bottom's rounding, at most halfWidth
  double mouth = 3.0;      // height of the walls' top, where the liquid leaves
  double slotsTop = 2.5;   // capacity slots of liquid fill the upright inside up to here
  int capacity = 4;
  // The rim around the mouth, which the stream runs over: its outer half width and the
  // heights of its lower and upper edge (none: the rim is the mouth's corners).
  double rimHalfWidth = 0.0;
  double rimBottom = 0.0;
  double rimTop = 0.0;
};

// Beyond this tilt a glass has emptied: the end of the pour of its last layer, mouth down.
inline constexpr double EMPTY_TILT = 115.0;

// [SECTION] polygons

// The inside's outline, counter-clockwise, its rounded bottom in `arcSteps` straight pieces.
Polygon InnerOutline(const GlassShape& glass, int arcSteps = 16);
// The area of a simple polygon (positive for counter-clockwise).
double Area(std::span<const Point2> polygon);
// The part of a convex polygon where dot(p, normal) is at most / at least `level`.
void ClipBelow(std::span<const Point2> polygon, Point2 normal, double level, Polygon& out);
void ClipAbove(std::span<const Point2> polygon, Point2 normal, double level, Polygon& out);
Polygon ClipBelow(std::span<const Point2> polygon, Point2 normal, double level);
Polygon ClipAbove(std::span<const Point2> polygon, Point2 normal, double level);
// The level of a line with this normal below which the convex polygon holds `area` (the lowest
// point for none, the highest for all of it or more).
double LevelForArea(std::span<const Point2> polygon, Point2 normal, double area);

// [SECTION] the glass and its lip

// The inside's area below the top slot's line over the capacity: what every layer holds.
double SlotArea(const GlassShape& glass);
// The world's up in the frame of a glass turned by `tilt`.
Point2 UpInGlass(double tilt);
// The mouth's inner corner lowest in the world at `tilt`: where a rising surface first spills.
Point2 SpillCorner(const GlassShape& glass, double tilt);
// The lowest point of the lip at `tilt`, the rim included: where the stream leaves the glass.
Point2 LowestLip(const GlassShape& glass, double tilt);
double LipHeight(const GlassShape& glass, double tilt);
// The height of the level surface of `slots` slots of liquid at `tilt`. Liquid above the spill
// corner is on its way out: the mouth holds it in until it has left.
double SurfaceHeight(const GlassShape& glass, double tilt, double slots);
// The tilt at which the surface of `slots` slots of liquid reaches the spill corner: 0 when it
// does upright. Below a third of a slot or so it goes on turning, evenly, to EMPTY_TILT for
// none: the last of the liquid leaves with the mouth down.
double SpillTilt(const GlassShape& glass, double slots);

// [SECTION] the layers

// The layers of a tilted glass, as drawn: each the part of the inside between its two level
// lines, reaching `overlap` below its lower line (the layer below, drawn later, covers that),
// so that neighbours meet without a seam of background.
struct LiquidCut {
  std::vector<Polygon> layers;  // from the bottom; empty polygons for layers of no liquid
  // What to fill: the layers, but a layer joined to the one below it (CutOptions::joined) is
  // drawn by that one, whose shape reaches up over it; its own is then empty.
  std::vector<Polygon> shapes;
  std::vector<double> levels;   // each layer's upper line (the last: the surface, along `surfaceNormal`)
  Point2 normal;                // the world's up in the glass's frame
  Point2 surfaceNormal;         // the top surface's normal (off `normal` by the slosh)
  Polygon liquid;               // all the liquid: the inside below the surface
  Polygon band;                 // a strip just under the surface, `band` deep
  Polygon glint;                // a short piece of the band, where the light catches it
  Point2 glintFrom, glintTo;    // the glint's ends along the surface
  double liquidArea = 0.0;      // all the liquid shown
};

struct CutOptions {
  double surfaceTurn = 0.0;  // degrees the surface stands off level (counter-clockwise)
  double overlap = 0.0;      // how far a layer reaches under the one below
  double band = 0.0;         // the surface strip's depth (0: none)
  double glintAt = 0.3;      // where along the surface the glint's middle lies, 0..1 from its left end
  double glintLength = 0.2;  // its length, a share of the surface
  // Liquid that rises above the spill corner has run out at once (else the mouth holds it
  // until it leaves: a pour's draining layer, which the stream carries off over time).
  bool spill = false;
  // Per layer, whether it joins the layer below it into one shape (the same colour).
  std::vector<bool> joined;
};

// `amounts`: each layer's liquid in slots (0..1), from the bottom.
void CutLayers(const GlassShape& glass, std::span<const double> amounts, double tilt, const CutOptions& options,
               LiquidCut& out);

}  // namespace vials::liquid
