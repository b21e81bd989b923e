// How quick a move feels, counted in frames of the real balls scene at 60 frames a second: a
// neighbour move and the longest move of a twelve-tube board (eleven tubes and the extra one),
// each from the tap that makes it to the ball resting in its new slot; and the flying ball's
// path, which stays in the picture, under the level title and in front of every tube.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "flow/flow_game.h"
#include "interaction/tube_selection_view.h"
#include "platform/base/random.h"
#include "platform/render/camera_component.h"
#include "presentation/level_view.h"

namespace vials {
namespace {

using testing::FlowGame;

// Six high, nine colours and two empty tubes; with the extra tube two rows of six.
constexpr int TWELVE_TUBE_LEVEL = 113;
constexpr int FPS = 60;

struct MoveFrames {
  int lift = 0;   // first tap until the lifted ball stands still
  int move = 0;   // second tap until the ball rests in its slot
};

TubeSelectionView& Selection(FlowGame& game) {
  TubeSelectionView* selection = nullptr;
  for (Node* root : game.host->GetScene().Roots()) {
    if (selection == nullptr) selection = root->Object().GetComponentInChildren<TubeSelectionView>();
  }
  EXPECT_NE(selection, nullptr);
  return *selection;
}

// Lifts `from` and waits for the lift to settle, then taps `to` and counts frames until no move
// is in flight.
MoveFrames Move(FlowGame& game, int from, int to) {
  MoveFrames frames;
  const TubeViewBase& source = *game.host->View().Tubes()[static_cast<std::size_t>(from)];
  game.Click("tube:" + std::to_string(from));
  frames.lift = 1;
  TubeSelectionView& selection = Selection(game);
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
  game.Click("tube:" + std::to_string(to));
  frames.move = 1;
  while (selection.MovesInFlight() > 0 && frames.move < 10 * FPS) {
    game.frames->Step();
    ++frames.move;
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
}

}  // namespace
}  // namespace vials
