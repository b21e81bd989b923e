// How quick a move feels, counted in frames of the real balls scene at 60 frames a second: a
// neighbour move and the longest move of a twelve-tube board (eleven tubes and the extra one),
// each from the tap that makes it to the ball resting in its new slot; and the flying ball's
// path, which stays in the picture, under the level title and in front of every tube.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "flow/flow_game.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_selection_view.h"
#include "platform/ui/screen_rect.h"
#include "platform/base/random.h"
#include "platform/render/camera_component.h"
#include "presentation/level_view.h"

namespace vials {
namespace {

using testing::FlowGame;

// Six high, nine colours and two empty tubes; with the extra tube two rows of six.
constexpr int TWELVE_TUBE_LEVEL = 113;
constexpr int FPS = 60;

// Where a temporary ball of the move was, frame by frame.
struct BallSample {
  Vector3 world;
  Vector2 pixel;
};

struct MoveFrames {
  int lift = 0;   // first tap until the lifted ball stands still
  int move = 0;   // second tap until the ball rests in its slot
  std::vector<BallSample> flight;  // the ball between the two tops
  std::vector<BallSample> drop;    // the ball falling into its slot
};

// The scene's one component of type T.
template <typename T>
T& Find(FlowGame& game) {
  T* found = nullptr;
  for (Node* root : game.host->GetScene().Roots()) {
    if (found == nullptr) found = root->Object().GetComponentInChildren<T>();
  }
  EXPECT_NE(found, nullptr);
  return *found;
}

// Lifts `from` and waits for the lift to settle, then taps `to` and counts frames until no move
// is in flight.
MoveFrames Move(FlowGame& game, int from, int to) {
  MoveFrames frames;
  const TubeViewBase& source = *game.host->View().Tubes()[static_cast<std::size_t>(from)];
  game.Click("tube:" + std::to_string(from));
  frames.lift = 1;
  TubeSelectionView& selection = Find<TubeSelectionView>(game);
  // The lifted ball is the highest shown ball of the source; it settles when it stops rising.
  auto highest = [&source] {
    float y = -1e9F;
    for (const auto& segment : source.Segments()) {
      const SceneObject* root = segment ? segment->Root().Get() : nullptr;
      if (root != nullptr && root->ActiveSelf()) y = std::max(y, root->GetNode().WorldPosition().y);
    }
    return y;
  };
  float last = highest();
  for (int guard = 0; guard < 10 * FPS; ++guard) {
    game.frames->Step();
    const float now = highest();
    if (now == last) break;
    last = now;
    ++frames.lift;
  }
  auto& animation = Find<TubeChangeAnimationBall>(game);
  // The flight's ball is brought in front of the tubes; the drop's is not.
  auto sample = [&] {
    for (const auto& ball : animation.SegmentsAnimated()) {
      const SceneObject* root = ball ? ball->Root().Get() : nullptr;
      if (root == nullptr) continue;
      const Vector3 world = root->GetNode().WorldPosition();
      const auto pixel = WorldPointInPixels(game.host->GetScene(), world, FlowGame::WIDTH, FlowGame::HEIGHT);
      (world.z < 0.0F ? frames.flight : frames.drop).push_back({world, pixel.value_or(Vector2{})});
    }
  };
  game.Click("tube:" + std::to_string(to));
  frames.move = 1;
  sample();
  while (selection.MovesInFlight() > 0 && frames.move < 10 * FPS) {
    game.frames->Step();
    ++frames.move;
    sample();
  }
  return frames;
}

TEST(MoveFeel, ANeighbourMoveLandsWithinHalfASecondAndTheLongestWithinEightTenths) {
  Random::Seed(17);
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, TWELVE_TUBE_LEVEL); });
  game.frames->RunFrames(2);
  game.Click("add");
  game.frames->RunFrames(2);
  const auto& tubes = game.host->View().Tubes();
  ASSERT_EQ(tubes.size(), 12U);
  // Tubes 9 and 10 are the level's empty ones, 11 the extra: all three in the lower row.
  const MoveFrames neighbour = Move(game, 8, 9);
  const MoveFrames longest = Move(game, 0, 11);
  std::printf("neighbour: lift %d frames, move %d frames; longest: lift %d frames, move %d frames\n",
              neighbour.lift, neighbour.move, longest.lift, longest.move);
  EXPECT_LE(neighbour.move, FPS / 2);
  EXPECT_LE(longest.move, FPS * 8 / 10);

  // The flying ball stays in the picture and under the level title, and is drawn in front of
  // every tube; the drop starts slow and speeds up, like a fall.
  const std::optional<Rect> title =
      UiRectInPixels(game.host->Interface().levelNumber->GetNode(), FlowGame::WIDTH, FlowGame::HEIGHT);
  ASSERT_TRUE(title.has_value());
  const float radius = BallsTuning::BALL_DIAMETER * 0.5F * FlowGame::HEIGHT /
                       (2.0F * Camera::Main(game.host->GetScene())->OrthographicSize());
  for (const MoveFrames* move : {&neighbour, &longest}) {
    ASSERT_FALSE(move->flight.empty());
    ASSERT_GE(move->drop.size(), 3U);
    for (const BallSample& ball : move->flight) {
      EXPECT_LT(ball.world.z, 0.0F) << "in front of the tubes";
      EXPECT_GT(ball.pixel.y - radius, title->y + title->height) << "under the title";
      EXPECT_GE(ball.pixel.x - radius, 0.0F);
      EXPECT_LE(ball.pixel.x + radius, static_cast<float>(FlowGame::WIDTH));
    }
    // (The last samples rest on the slot.)
    for (std::size_t i = 2; i + 1 < move->drop.size(); ++i) {
      const float before = move->drop[i - 2].world.y - move->drop[i - 1].world.y;
      const float after = move->drop[i - 1].world.y - move->drop[i].world.y;
      EXPECT_GT(after, before) << "the drop speeds up, frame " << i;
    }
  }
}

}  // namespace
}  // namespace vials
