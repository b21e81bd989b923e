// Taps at any moment never corrupt the board: random taps on generated levels, with random gaps
// between them, a rebuild now and then and the next level started from the win itself. After
// every frame the model keeps its colours and capacities, and once no move animates the views
// show exactly the model, with every ball but the selection's at rest in its slot. In the liquid
// game, where a tap on a tube held by a pour is kept for later, after every frame a tube view is
// hidden only while a running pour holds it, and once the pours are over every proxy and stream
// is put away. The win comes once a level.

#include <gtest/gtest.h>

#include <algorithm>

#include "generation/level_assets.h"
#include "interaction/board_fixture.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

using testing::Board;
using testing::SegmentColor;

::testing::AssertionResult ModelIsSound(const LevelModel& level) {
  std::vector<std::pair<Color, int>> counts;
  for (std::size_t t = 0; t < level.Tubes().size(); ++t) {
    const TubeModel& tube = level.Tubes()[t];
    if (static_cast<int>(tube.Segments().size()) > tube.SegmentTargetCount()) {
      return ::testing::AssertionFailure() << "tube " << t << " holds " << tube.Segments().size();
    }
    for (const TubeSegmentModel& segment : tube.Segments()) {
      auto found = std::find_if(counts.begin(), counts.end(),
                                [&](const auto& entry) { return ColorsIdentical(entry.first, segment.Color()); });
      if (found == counts.end()) {
        counts.emplace_back(segment.Color(), 1);
      } else {
        ++found->second;
      }
    }
  }
  for (const auto& [color, count] : counts) {
    if (count != level.TubeSegmentsCount()) return ::testing::AssertionFailure() << "a colour occurs " << count << " times";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ViewsShowTheModel(Board& board) {
  const auto& tubes = board.Model().Tubes();
  if (board.levelView->Tubes().size() != tubes.size()) return ::testing::AssertionFailure() << "view count";
  for (std::size_t t = 0; t < tubes.size(); ++t) {
    const TubeViewBase& view = *board.levelView->Tubes()[t];
    const auto& segments = tubes[t].Segments();
    for (std::size_t slot = 0; slot < view.Segments().size(); ++slot) {
      const TubeSegmentViewBase& segment = *view.Segments()[slot];
      const bool occupied = slot < segments.size();
      if (segment.Root()->ActiveSelf() != occupied) {
        return ::testing::AssertionFailure() << "tube " << t << " slot " << slot << (occupied ? " hidden" : " shown");
      }
      if (occupied && !ColorsIdentical(SegmentColor(segment), segments[slot].Color())) {
        return ::testing::AssertionFailure() << "tube " << t << " slot " << slot << " in another colour";
      }
    }
  }
  if (board.changeAnimation != nullptr && !board.changeAnimation->SegmentsAnimated().empty()) {
    return ::testing::AssertionFailure() << "a ball still flies";
  }
  if (board.pour != nullptr) {
    if (board.pour->PoursInFlight() != 0) return ::testing::AssertionFailure() << "a pour holds its proxies";
    if (board.pour->StreamsRunning() != 0) return ::testing::AssertionFailure() << "a stream runs";
    for (const TubeViewLiquid* proxy : board.pour->Proxies()) {
      if (proxy->Root()->ActiveSelf()) return ::testing::AssertionFailure() << "a proxy is still shown";
    }
    for (std::size_t t = 0; t < tubes.size(); ++t) {
      const TubeViewBase& view = *board.levelView->Tubes()[t];
      if (!view.Root()->ActiveSelf() || !TubeChangeAnimationLiquid::Drawn(view)) {
        return ::testing::AssertionFailure() << "tube " << t << " hidden";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Liquid: a real tube is hidden only while a running pour holds it; a tube it holds is always
// hidden, and keeps its tap target.
::testing::AssertionResult HiddenOnlyWhilePoured(Board& board) {
  if (board.pour == nullptr) return ::testing::AssertionSuccess();
  for (std::size_t t = 0; t < board.levelView->Tubes().size(); ++t) {
    const TubeViewBase* view = board.levelView->Tubes()[t].Get();
    const bool drawn = view->Root()->ActiveSelf() && TubeChangeAnimationLiquid::Drawn(*view);
    if (!drawn && !board.pour->Holds(view)) {
      return ::testing::AssertionFailure() << "tube " << t << " hidden with no pour holding it";
    }
    if (drawn && board.pour->Holds(view)) return ::testing::AssertionFailure() << "tube " << t << " held but drawn";
    if (!view->Button()->Object().ActiveInHierarchy()) return ::testing::AssertionFailure() << "tube " << t << " untappable";
  }
  return ::testing::AssertionSuccess();
}

struct MoveCounter {
  int moved = 0;
  void OnMoved(int /*from*/, int /*to*/) { ++moved; }
};

// Idle: any tube. Selected: half the time a tube the top segment may go onto, preferring one
// of the same colour, so that tubes fill and levels are won now and then.
int ChooseTube(Board& board, RandomStream& random) {
  const auto& tubes = board.Model().Tubes();
  const int count = static_cast<int>(tubes.size());
  const TubeViewBase* from = board.selection->SelectedTube();
  if (from == nullptr || random.Below(2) == 0) return random.Below(count);
  const TubeModel& source = tubes[static_cast<std::size_t>(from->ModelIndex())];
  std::vector<int> same;
  std::vector<int> allowed;
  for (int i = 0; i < count; ++i) {
    const TubeModel& target = tubes[static_cast<std::size_t>(i)];
    if (i == from->ModelIndex() || !board.tubeController->CanMoveSegment(&source, &target)) continue;
    (target.Segments().empty() ? allowed : same).push_back(i);
  }
  const std::vector<int>& pick = !same.empty() ? same : allowed;
  return pick.empty() ? random.Below(count) : pick[static_cast<std::size_t>(random.Below(static_cast<int>(pick.size())))];
}

// `gapScale` stretches the pauses between taps: a pour keeps both its tubes out of reach, so the
// liquid walk needs longer pauses to reach fills and wins.
void RunRandomTaps(testing::Variant variant, int tapsPerSeed, int gapScale) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  const std::vector<Color> palette = LevelAssets::LoadPalette();
  const int seeds[] = {1, 2, 3, 4, 5};
  int wins = 0;
  int fills = 0;
  int frames = 0;
  for (const int seed : seeds) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    RandomStream random(static_cast<std::uint64_t>(seed) * 7919U);
    Board board(variant);
    board.modelController->SetColors(palette);
    MoveCounter moves;
    board.selection->Moved.Subscribe<&MoveCounter::OnMoved>(&moves);
    int level = 3 + seed * 23;
    int movesAtWin = -1;
    // The win starts the next level from inside the move routine that found it.
    board.onTubesFilled = [&] {
      ASSERT_EQ(board.selection->MovesInFlight(), 0);
      ASSERT_GT(moves.moved, movesAtWin) << "a second win without a move";
      movesAtWin = moves.moved;
      int filled = 0;
      for (const TubeModel& tube : board.Model().Tubes()) filled += board.tubeController->IsFilled(tube) ? 1 : 0;
      ASSERT_EQ(filled, board.Model().TargetTubes());
      ++wins;
      board.levelController->StartLevel(++level);
    };
    board.levelController->StartLevel(level);

    auto check = [&](int tap) {
      ASSERT_TRUE(ModelIsSound(board.Model())) << "seed " << seed << ", tap " << tap;
      ASSERT_TRUE(HiddenOnlyWhilePoured(board)) << "seed " << seed << ", tap " << tap;
      // Once every pour has ended.
      if (board.selection->MovesInFlight() == 0 && (board.pour == nullptr || board.pour->PoursInFlight() == 0)) {
        ASSERT_TRUE(ViewsShowTheModel(board)) << "seed " << seed << ", tap " << tap;
      }
    };
    for (int tap = 0; tap < tapsPerSeed; ++tap) {
      const int gap = gapScale * (random.Below(4) == 0 ? random.Below(60) : random.Below(6));
      for (int f = 0; f < gap; ++f) {
        board.Frames(1);
        ++frames;
        check(tap);
        if (::testing::Test::HasFatalFailure()) return;
      }
      board.Tap(ChooseTube(board, random));
      if (random.Below(400) == 0) board.levelController->UpdateLevel();  // a rebuild with moves in flight
      check(tap);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(board.Settle()) << "seed " << seed;
    check(tapsPerSeed);
    board.Frames(120);  // a reselect still lowering and lifting
    EXPECT_TRUE(testing::BallsAtRest(board)) << "seed " << seed;
    fills += board.feedback->Count("filled");
  }
  // The walk is meant to reach fills and wins, not only shuffles.
  EXPECT_GT(fills, 20);
  EXPECT_GT(wins, 0);
  ::testing::Test::RecordProperty("frames", frames);
  ::testing::Test::RecordProperty("wins", wins);
}

TEST(RandomTaps, TenThousandTapsNeverLeaveTheViewsApartFromTheModelOrBreakTheBoard) {
  RunRandomTaps(testing::Variant::Balls, 2000, 1);
}

// Longer than the balls walk: a burst tube takes no tap, not even after a rebuild, so fills come
// only from tubes not yet done.
TEST(RandomTaps, FifteenThousandTapsOnTheLiquidBoardLeaveNoTubeHiddenAndNoProxyOut) {
  RunRandomTaps(testing::Variant::Liquid, 3000, 4);
}

}  // namespace
}  // namespace vials
