// The level liquid's geometry: polygons clipped by level lines and solved by area, every layer
// of a tilted glass holding one slot's area inside the glass, and the tilt at which a fill's
// surface reaches the lip, for glasses of four to six slots and every fill.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/liquid_surface.h"

namespace vials {
namespace {

using namespace liquid;

// A glass of the game's proportions: slots 0.62 high in a glass 0.79 across with a round
// bottom, the mouth 0.617 over the top slot, a rim a little wider than the walls.
GlassShape Glass(int capacity) {
  GlassShape glass;
  glass.halfWidth = 0.395;
  glass.radius = 0.395;
  glass.capacity = capacity;
  glass.slotsTop = 0.62 * capacity;
  glass.mouth = glass.slotsTop + 0.617;
  glass.rimHalfWidth = 0.465;
  glass.rimBottom = glass.slotsTop + 0.546;
  glass.rimTop = glass.slotsTop + 0.656;
  return glass;
}

double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }

// Whether `p` lies in the convex counter-clockwise polygon, within `slack`.
bool Inside(const Polygon& polygon, Point2 p, double slack) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross < -slack * std::hypot(b.x - a.x, b.y - a.y)) return false;
  }
  return true;
}

TEST(LiquidSurface, PolygonsAreClippedByLevelLinesAndSolvedByArea) {
  const Polygon square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_DOUBLE_EQ(Area(square), 4.0);
  struct Case {
    const char* name;
    Point2 normal;
    double level;
    double below;  // the area below the line
  };
  const double diagonal = std::sqrt(0.5);
  const Case cases[] = {
      {"level halfway", {0, 1}, 1.0, 2.0},
      {"level a quarter up", {0, 1}, 0.5, 1.0},
      {"upright line", {1, 0}, 1.5, 3.0},
      {"across the diagonal", {diagonal, diagonal}, std::sqrt(2.0), 2.0},
      {"under everything", {0, 1}, -1.0, 0.0},
      {"over everything", {0, 1}, 3.0, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Area(ClipBelow(square, c.normal, c.level)), c.below, 1e-12);
    EXPECT_NEAR(Area(ClipAbove(square, c.normal, c.level)), 4.0 - c.below, 1e-12);
    if (c.below > 0.0 && c.below < 4.0) {
      EXPECT_NEAR(LevelForArea(square, c.normal, c.below), c.level, 1e-6);
    }
  }

  // The inside of an upright glass: its walls, its half-round bottom, closed across the mouth.
  const GlassShape glass = Glass(4);
  const Polygon outline = InnerOutline(glass);
  const double r = glass.radius;
  EXPECT_NEAR(Area(outline), 2 * r * (glass.mouth - r) + 0.5 * std::numbers::pi * r * r, 2e-3);
  EXPECT_NEAR(SlotArea(glass) * glass.capacity, Area(ClipBelow(outline, {0, 1}, glass.slotsTop)), 1e-12);
}

// Every layer of 1 to `capacity` full slots, tilted from upright to where its surface reaches
// the lip (either way), its surface level or sloshing a few degrees off: inside the glass,
// holding one slot's area within 2 %, the top surface level unless it sloshes. (A slosh that
// lifts the surface over the lip is held in by the mouth, as the game draws a pouring glass.)
TEST(LiquidSurface, EveryLayerKeepsOneSlotsAreaInsideTheGlassAtEveryTilt) {
  for (int capacity = 4; capacity <= 6; ++capacity) {
    const GlassShape glass = Glass(capacity);
    const Polygon outline = InnerOutline(glass);
    const double slot = SlotArea(glass);
    for (int fill = 1; fill <= capacity; ++fill) {
      const std::vector<double> amounts(static_cast<std::size_t>(fill), 1.0);
      const double spill = SpillTilt(glass, fill);
      for (double tilt = 0.0; tilt <= spill; tilt += std::max(1.0, spill / 12.0)) {
        for (const double sign : {1.0, -1.0}) {
          for (const double swing : {0.0, 6.0, -6.0}) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + ", fill " + std::to_string(fill) + ", tilt " +
                         std::to_string(sign * tilt) + ", swing " + std::to_string(swing));
            CutOptions options;
            options.surfaceTurn = swing;
            options.overlap = 0.02;
            options.band = 0.08;
            LiquidCut cut;
            CutLayers(glass, amounts, sign * tilt, options, cut);
            ASSERT_EQ(cut.layers.size(), amounts.size());
            EXPECT_NEAR(cut.liquidArea, fill * slot, 1e-9);
            for (int j = 0; j < fill; ++j) {
              const Polygon& layer = cut.layers[static_cast<std::size_t>(j)];
              ASSERT_FALSE(layer.empty()) << "layer " << j;
              // What shows of a layer: the part above the layer below, which is drawn over it.
              const Polygon shown = j == 0 ? layer : ClipAbove(layer, cut.normal, cut.levels[static_cast<std::size_t>(j - 1)]);
              EXPECT_NEAR(Area(shown), slot, 0.02 * slot) << "layer " << j;
              for (const Point2& p : layer) ASSERT_TRUE(Inside(outline, p, 1e-9)) << "layer " << j << " at " << p.x << ", " << p.y;
              for (const Point2& p : layer) {
                EXPECT_LE(Dot(p, cut.surfaceNormal), cut.levels.back() + 1e-9) << "layer " << j << " above the surface";
              }
            }
            if (swing == 0.0) {
              // The surface is level: the top layer's highest points all stand at one height.
              int atSurface = 0;
              for (const Point2& p : cut.layers.back()) atSurface += std::abs(Dot(p, cut.normal) - cut.levels.back()) < 1e-9;
              EXPECT_GE(atSurface, 2);
            }
          }
        }
      }
    }
  }
}

// The tilt at which each fill's surface reaches the mouth's lower corner: the lip then lies at
// or below the surface; a degree less and the surface stays below the corner. Fuller glasses
// spill sooner, and an empty one pours on until its mouth points down.
TEST(LiquidSurface, EachFillReachesTheLipAtItsSpillTilt) {
  for (int capacity = 4; capacity <= 6; ++capacity) {
    const GlassShape glass = Glass(capacity);
    double last = 0.0;
    for (int fill = capacity; fill >= 1; --fill) {
      SCOPED_TRACE("capacity " + std::to_string(capacity) + ", fill " + std::to_string(fill));
      const double tilt = SpillTilt(glass, fill);
      ASSERT_GT(tilt, 0.0);
      ASSERT_LT(tilt, 90.0);
      EXPECT_GT(tilt, last) << "less liquid needs a steeper tilt";
      last = tilt;
      for (const double sign : {1.0, -1.0}) {
        const double surface = SurfaceHeight(glass, sign * tilt, fill);
        const Point2 up = UpInGlass(sign * tilt);
        EXPECT_NEAR(surface, Dot(SpillCorner(glass, sign * tilt), up), 1e-5);
        EXPECT_LE(LipHeight(glass, sign * tilt), surface + 1e-9);
        EXPECT_LT(SurfaceHeight(glass, sign * (tilt - 1.0), fill), Dot(SpillCorner(glass, sign * (tilt - 1.0)), UpInGlass(sign * (tilt - 1.0))));
        // The mouth's lower corner is on the side the glass turns to.
        EXPECT_EQ(SpillCorner(glass, sign * tilt).x, -sign * glass.halfWidth);
      }
    }
    EXPECT_GT(SpillTilt(glass, 0.0), 90.0) << "the last layer leaves with the mouth down";
    // As a pour drains its last layer the tilt goes on turning, without a jump.
    double before = SpillTilt(glass, 1.0);
    for (int step = 49; step >= 0; --step) {
      const double left = step / 50.0;
      const double tilt = SpillTilt(glass, left);
      EXPECT_GE(tilt, before) << left << " slots left";
      EXPECT_LT(tilt - before, 3.0) << left << " slots left";
      before = tilt;
    }
    EXPECT_EQ(before, EMPTY_TILT);
    // Told to, what rises over the spill corner runs out: the glass holds what lies below it.
    CutOptions spilling;
    spilling.spill = true;
    LiquidCut cut;
    const std::vector<double> full(static_cast<std::size_t>(capacity), 1.0);
    CutLayers(glass, full, 80.0, spilling, cut);
    const Point2 up = UpInGlass(80.0);
    EXPECT_NEAR(cut.liquidArea, Area(ClipBelow(InnerOutline(glass), up, Dot(SpillCorner(glass, 80.0), up))), 1e-9);
  }
}

}  // namespace
}  // namespace vials
