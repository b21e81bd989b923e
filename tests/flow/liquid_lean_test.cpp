// A tilting source's liquid stays level as a body, and still fills its glass: sampled along both
// inner walls from the bottom to just under the surface, every point lies on a layer, while the
// glass turns and while the surface sloshes after the tube stands up again; and the slosh
// settles back to level.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow_game.h"
#include "generation/app_settings.h"
#include "interaction/tube_change_animation_liquid.h"
#include "presentation/liquid_body.h"
#include "presentation/tube_views.h"

namespace vials {
namespace {

using testing::FlowGame;

double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }

bool InConvex(const liquid::Polygon& polygon, Point2 p) {
  if (polygon.size() < 3) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-9) return false;
  }
  return true;
}

// Every sample along both inner walls, from above the round bottom to under the surface, lies
// on a layer's shape.
void ExpectGlassFilled(const LiquidBody& body, const std::string& when) {
  const liquid::LiquidCut& cut = body.Cut();
  ASSERT_GT(cut.liquidArea, 0.0) << when;
  const double wall = body.Shape().halfWidth - 0.02;  // just inside the inner walls
  for (const double x : {-wall, wall}) {
    for (double y = body.Shape().radius; y < body.Shape().mouth; y += 0.05) {
      const Point2 p{x, y};
      // Under the surface by more than the band, wherever the surface stands.
      if (Dot(p, cut.surfaceNormal) > cut.levels.back() - 0.05) continue;
      bool covered = false;
      for (const liquid::Polygon& shape : cut.shapes) covered = covered || InConvex(shape, p);
      EXPECT_TRUE(covered) << when << ": nothing covers the glass at x " << x << ", y " << y;
      if (!covered) return;
    }
  }
}

TEST(LiquidLean, ALeaningLiquidFillsItsGlassFromWallToWall) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 111); }, {},
                GameVariant::Liquid);
  game.frames->RunFrames(2);
  // The fullest tube onto an empty one: always a move.
  const auto& tubes = game.host->Models().Level().Tubes();
  std::size_t from = 0, to = tubes.size();
  for (std::size_t i = 0; i < tubes.size(); ++i) {
    if (tubes[i].Segments().size() > tubes[from].Segments().size()) from = i;
    if (tubes[i].Segments().empty() && to == tubes.size()) to = i;
  }
  ASSERT_LT(to, tubes.size());
  ASSERT_GE(tubes[from].Segments().size(), 4U);
  game.Click("tube:" + std::to_string(from));
  game.frames->RunFrames(2);
  game.Click("tube:" + std::to_string(to));

  TubeChangeAnimationLiquid* pour = nullptr;
  for (Node* root : game.host->GetScene().Roots()) {
    if (auto* found = root->Object().GetComponentInChildren<TubeChangeAnimationLiquid>()) pour = found;
  }
  ASSERT_NE(pour, nullptr);
  const TubeViewBase& proxy = *pour->Proxies().at(0);
  // The source's liquid on its proxy while it pours, then on the tube itself again.
  const TubeViewBase& real = *game.host->View().Tubes().at(from);
  double largest = 0.0;
  bool sloshing = false, settled = false;
  for (int frame = 0; frame < 400 && !settled; ++frame) {
    game.frames->RunFrames(1);
    const bool pouring = proxy.Root()->ActiveSelf();
    if (!pouring && largest < 20.0) continue;
    const LiquidBody& body = *(pouring ? proxy : real).GetComponent<LiquidBody>();
    const double tilt = std::abs(body.Tilt());
    largest = std::max(largest, tilt);
    if (tilt > 20.0 && body.Cut().liquidArea > 0.0) ExpectGlassFilled(body, "tilted " + std::to_string(tilt) + " degrees");
    if (largest > 20.0 && tilt < 0.5) {
      // Stood up again: the surface swings off level, then settles (the tube going on where
      // its proxy left off).
      if (body.SurfaceTurn() != 0.0) {
        sloshing = true;
        ExpectGlassFilled(body, "sloshing " + std::to_string(body.SurfaceTurn()) + " degrees");
      } else if (sloshing) {
        settled = true;
      }
    }
  }
  EXPECT_GT(largest, 20.0) << "the source should tilt";
  EXPECT_TRUE(sloshing) << "the surface should slosh when the tube stands up again";
  EXPECT_TRUE(settled) << "and settle back to level";
}

}  // namespace
}  // namespace vials
