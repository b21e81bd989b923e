// Flights keep clear of the board, frame by frame in the real scenes on a board of two rows: a
// pouring glass never reaches into another tube's glass (except where it must cross the row
// above to pour into it) and stays inside the picture, the right-most tube pouring from its
// other side; a flying ball never reaches into a glass it passes, nor below the mouth of the
// tubes it leaves and lands in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_game.h"
#include "interaction/board_fixture.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_change_animation_liquid.h"
#include "presentation/level_controller.h"

namespace vials {
namespace {

using testing::FlowGame;
using testing::MakeLevel;

constexpr float TOLERANCE = 0.02F;  // world units

// How deep a ball of `radius` at `p` reaches into the box: 0 when apart.
float DiscDepth(const Vector3& p, float radius, const Box& box) {
  const float dx = std::max({box.left - p.x, 0.0F, p.x - box.right});
  const float dy = std::max({box.bottom - p.y, 0.0F, p.y - box.top});
  return std::max(0.0F, radius - std::sqrt(dx * dx + dy * dy));
}

struct Flight {
  int from;
  int to;
  bool crossesRowAbove = false;  // the target stands in the row above the source's
};

class ClearFlights : public ::testing::TestWithParam<GameVariant> {
 protected:
  ClearFlights() : game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 5); }, {}, GetParam()) {}

  // Ten tubes of capacity 4 in two rows of five, each holding one layer (or ball) of one
  // colour, so that any tube can move onto any other.
  void Show() {
    game.host->Aids().OnStuck = nullptr;
    game.frames->RunFrames(2);
    game.host->Models().SetLevel(MakeLevel(4, 1, std::vector<std::string>(10, "r")));
    game.host->GetScene().Find("Level")->GetComponent<LevelController>()->UpdateLevel();
    game.frames->RunFrames(2);
  }

  std::vector<Box> Glasses(const std::vector<int>& except) {
    std::vector<Box> boxes;
    const auto& tubes = game.host->View().Tubes();
    for (std::size_t i = 0; i < tubes.size(); ++i) {
      if (std::find(except.begin(), except.end(), static_cast<int>(i)) == except.end()) boxes.push_back(WorldGlassBox(*tubes[i]));
    }
    return boxes;
  }

  // Plays the move, checking every frame until it is over; the deepest reach found.
  void Fly(const Flight& flight) {
    SCOPED_TRACE(std::to_string(flight.from) + " to " + std::to_string(flight.to));
    Show();
    const Box picture = PictureBox(game.host->GetScene());
    ASSERT_FALSE(picture.Empty());
    const Box own = WorldGlassBox(*game.host->View().Tubes()[static_cast<std::size_t>(flight.from)]);
    const Box target = WorldGlassBox(*game.host->View().Tubes()[static_cast<std::size_t>(flight.to)]);
    game.Click("tube:" + std::to_string(flight.from));
    game.frames->RunFrames(12);  // lifted
    game.Click("tube:" + std::to_string(flight.to));
    int sampled = 0;
    for (int frame = 0; frame < 300 && game.host->Selection().MovesInFlight() > 0; ++frame) {
      if (auto* pour = dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation())) {
        for (const auto& state : pour->Pours()) {
          ++sampled;
          EXPECT_LE(Outside(state.glass, picture), TOLERANCE) << "the glass leaves the picture, frame " << frame;
          if (!flight.crossesRowAbove) {
            EXPECT_LE(Penetration(state.glass, Glasses({flight.from})), TOLERANCE)
                << "the glass reaches into a tube, frame " << frame;
          }
        }
      }
      if (auto* balls = dynamic_cast<TubeChangeAnimationBall*>(game.host->ChangeAnimation())) {
        const float radius = BallsTuning::BALL_DIAMETER * 0.5F;
        for (const auto& ball : balls->SegmentsAnimated()) {
          const Vector3 p = ball->Root()->GetNode().WorldPosition();
          if (p.z >= 0.0F) continue;  // the drop into the landing slot, inside the target
          ++sampled;
          const Box disc{p.x - radius, p.y - radius, p.x + radius, p.y + radius};
          const Quad square{Vector2{disc.left, disc.bottom}, {disc.right, disc.bottom}, {disc.right, disc.top},
                            {disc.left, disc.top}};
          EXPECT_LE(Outside(square, picture), TOLERANCE) << "the ball leaves the picture, frame " << frame;
          for (const Box& glass : Glasses({flight.from, flight.to})) {
            EXPECT_LE(DiscDepth(p, radius, glass), TOLERANCE) << "the ball passes through a tube, frame " << frame;
          }
          // Its own two tubes it meets only at their mouths: never through a closed bottom.
          for (Box tube : {own, target}) {
            tube.top -= 3.0F * radius;
            EXPECT_LE(DiscDepth(p, radius, tube), TOLERANCE) << "through its own tube, frame " << frame;
          }
        }
      }
      game.frames->Step();
    }
    EXPECT_GT(sampled, 2);
    EXPECT_EQ(game.host->Selection().MovesInFlight(), 0);
  }

  FlowGame game;
};

// Rows: 0 1 2 3 4 over 5 6 7 8 9.
TEST_P(ClearFlights, EveryFlightKeepsClearOfTheBoardAndInsideThePicture) {
  const bool liquid = GetParam() == GameVariant::Liquid;
  const Flight flights[] = {
      {0, 1},                 // neighbours in the upper row
      {1, 0},
      {0, 4},                 // across the upper row
      {3, 4},                 // into the right-most tube: its glass pours from the other side
      {4, 3},                 // the right-most tube pours
      {5, 6},                 // neighbours in the lower row
      {9, 5},                 // across the lower row
      {1, 7},                 // down a row
      {4, 9},                 // down a row within one column
      {9, 4, liquid},         // up a row within one column
      {7, 2, liquid},         // up a row
  };
  for (const Flight& flight : flights) Fly(flight);
}

INSTANTIATE_TEST_SUITE_P(Games, ClearFlights, ::testing::Values(GameVariant::Balls, GameVariant::Liquid),
                         [](const auto& info) { return info.param == GameVariant::Liquid ? "liquid" : "balls"; });

}  // namespace
}  // namespace vials
