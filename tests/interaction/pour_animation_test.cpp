// The pour: its geometry from the two tubes' places, one pair of proxies per running pour so that
// overlapping pours each end with their own tubes shown again, taps on a pouring tube ignored,
// and a rebuild mid-pour that leaves no proxy, stream or pouring sound behind.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "interaction/board_fixture.h"
#include "platform/scene/scene_object.h"

namespace vials {
namespace {

using testing::Board;
using testing::MakeLevel;
using testing::Variant;

// [SECTION] geometry

struct GeometryCase {
  const char* name;
  Vector3 from;      // world position of the source's root
  Vector3 to;        // ... of the target's root
  int slot;          // the moved layer's slot in a four-slot source
  float inversion;
  float startAngle;
  float endAngle;
  Vector3 startRotated;  // only checked when its x is not NaN
  Vector3 endRotated;
};

// Named in test lists by its name: a dump of its bytes would hold an address that changes from
// run to run, and ctest could not find the case it listed.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

constexpr float NO_CHECK = std::numeric_limits<float>::quiet_NaN();

class PourGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PourGeometry, FollowsTheTubesPlacesAndTheMovedSlot) {
  const GeometryCase& c = GetParam();
  Scene scene;
  SceneObject& object = scene.CreateObject("Pour");
  auto* pour = object.AddComponent<TubeChangeAnimationLiquid>();
  auto* layout = object.AddComponent<LayoutView>();
  layout->SetItemWidth(1.0F);
  pour->SetLayoutView(layout);
  TubeViewBase* from = scene.Instantiate(testing::TubeTemplate({Variant::Liquid}), nullptr);
  TubeViewBase* to = scene.Instantiate(testing::TubeTemplate({Variant::Liquid}), nullptr);
  for (TubeViewBase* view : {from, to}) {
    view->SetSegmentsCount(4);
    view->SetSegmentHeight(1.0F);
  }
  from->Root()->GetNode().SetWorldPosition(c.from);
  to->Root()->GetNode().SetWorldPosition(c.to);

  const vials::PourGeometry g = pour->CalculateInitialParams(*from, *to, c.slot);
  EXPECT_EQ(g.inversion, c.inversion);
  EXPECT_NEAR(g.startAngle, c.startAngle, 1e-4F);
  EXPECT_NEAR(g.endAngle, c.endAngle, 1e-4F);
  EXPECT_NEAR(g.startRotation.EulerAngles().z, std::fmod(c.startAngle * c.inversion + 360.0F, 360.0F), 1e-3F);
  EXPECT_NEAR(g.endRotation.EulerAngles().z, std::fmod(c.endAngle * c.inversion + 360.0F, 360.0F), 1e-3F);
  if (!std::isnan(c.startRotated.x)) {
    for (const auto& [got, want] : {std::pair{g.startRotated, c.startRotated}, std::pair{g.endRotated, c.endRotated}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3F);
      EXPECT_NEAR(got.y, want.y, 1e-3F);
      EXPECT_NEAR(got.z, want.z, 1e-3F);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PourGeometry,
    ::testing::Values(
        // Slot 3 of 4 into a target on the left: a1 = lerp(82, 64, 3/4), a2 = lerp(82, 64, 2/4), the
        // source to the right of the target by one cell plus the tilted tube's reach.
        GeometryCase{"slot3_target_left", {5, 0, 0}, {-1, 0, 0}, 3, 1, 68.5F, 73, {3.7217F, 6, 0}, {3.8252F, 6, 0}},
        // The target alone on the left decides: a source anywhere still hangs on its right.
        GeometryCase{"target_left_source_left", {-3, 0, 0}, {-1, 0, 0}, 3, 1, 68.5F, 73, {3.7217F, 6, 0}, {3.8252F, 6, 0}},
        // A source in the right part alone decides too.
        GeometryCase{"source_right", {2, 0, 0}, {3, 0, 0}, 2, 1, 73, 77.5F, {NO_CHECK, 0, 0}, {}},
        // Both in the middle: the source pours from the left, tilting clockwise.
        GeometryCase{"both_middle", {0, 0, 0}, {0, 0, 0}, 3, -1, 68.5F, 73, {-4.7217F, 6, 0}, {-4.8252F, 6, 0}},
        GeometryCase{"source_left_target_right", {-2, 0, 0}, {2, 0, 0}, 2, -1, 73, 77.5F, {NO_CHECK, 0, 0}, {}},
        // Slots 0 and 1 end at the top of the range; slot 0 also starts there.
        GeometryCase{"slot0", {0, 0, 0}, {0, 0, 0}, 0, -1, 82, 82, {NO_CHECK, 0, 0}, {}},
        GeometryCase{"slot1", {0, 0, 0}, {0, 0, 0}, 1, -1, 77.5F, 82, {NO_CHECK, 0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] pours on a board

class PourBoard : public ::testing::Test {
 protected:
  PourBoard() : board(Variant::Liquid) {}

  bool AllRealTubesShown() {
    for (const auto& view : board.levelView->Tubes()) {
      if (!view->Root()->ActiveSelf()) return false;
    }
    return true;
  }
  bool ProxiesPutAway() {
    for (const TubeViewLiquid* proxy : board.pour->Proxies()) {
      if (proxy->Root()->ActiveSelf()) return false;
    }
    return board.pour->PoursInFlight() == 0 && board.pour->StreamsRunning() == 0;
  }
  void Move(int from, int to) {
    board.Tap(from);
    board.Tap(to);
  }

  Board board;
};

TEST_F(PourBoard, APourHidesBothTubesUntilItEndsAndLeavesTheViewsShowingTheMove) {
  board.Show(MakeLevel(4, 1, {"rrgg", "rr", ""}));
  Move(0, 2);
  EXPECT_FALSE(board.View(0).Root()->ActiveSelf());
  EXPECT_FALSE(board.View(2).Root()->ActiveSelf());
  EXPECT_EQ(board.pour->PoursInFlight(), 1);
  // The source proxy shows the source before the move, the target proxy the target before it.
  const auto proxies = board.pour->Proxies();
  EXPECT_EQ(Board::ShownBy(*proxies.at(0)), "rrgg");
  EXPECT_EQ(Board::ShownBy(*proxies.at(1)), "");

  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(AllRealTubesShown());
  EXPECT_TRUE(ProxiesPutAway());
  EXPECT_EQ(board.Shown(0), "rrg");
  EXPECT_EQ(board.Shown(2), "g");
  EXPECT_EQ(board.feedback->Count("pouring"), 1);
  EXPECT_EQ(board.feedback->Count("stopPouring"), 1);
}

// Two and three pours at once: each takes its own pair, and each ends with its own tubes shown.
TEST_F(PourBoard, OverlappingPoursEachTakeAPairAndAllEndWithTheViewsShowingTheModel) {
  for (const int pours : {2, 3}) {
    SCOPED_TRACE(pours);
    board.Show(MakeLevel(4, 3, {"rrrg", "gggr", "bbby", "", "", ""}));
    for (int i = 0; i < pours; ++i) {
      Move(i, 3 + i);
      board.Frames(3);
    }
    EXPECT_EQ(board.pour->PoursInFlight(), pours);
    EXPECT_GE(board.pour->ProxyPairs(), pours);
    bool overlapped = false;
    ASSERT_TRUE(board.runner.RunUntil(
        [&] {
          overlapped = overlapped || board.pour->StreamsRunning() > 1;
          return board.selection->MovesInFlight() == 0 && !board.select->IsPlaying();
        },
        2000));
    EXPECT_TRUE(overlapped) << "the streams ran at the same time";
    EXPECT_TRUE(AllRealTubesShown());
    EXPECT_TRUE(ProxiesPutAway());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(board.Shown(i), board.ModelOf(i)) << "tube " << i;
    // One pouring sound for the streams that overlapped.
    EXPECT_EQ(board.feedback->Count("pouring"), board.feedback->Count("stopPouring"));
  }
  // The pool does not grow past what ran at once.
  EXPECT_EQ(board.pour->ProxyPairs(), 3);
}

TEST_F(PourBoard, TapsOnEitherTubeOfARunningPourDoNothing) {
  board.Show(MakeLevel(4, 1, {"rrgg", "rr", "", "b"}));
  Move(0, 2);
  board.Frames(5);
  const int events = board.selectedEvents;
  // Hidden views take no taps: a click reaches them only through their button's object.
  for (int tube : {0, 2}) EXPECT_FALSE(board.View(tube).Button()->Object().ActiveInHierarchy()) << tube;
  // Even delivered straight to their buttons, the views are switched off and raise nothing.
  board.Tap(0);
  board.Tap(2);
  EXPECT_EQ(board.selectedEvents, events);
  EXPECT_EQ(board.selection->SelectedTube(), nullptr);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.ModelOf(0), "rrg");
  EXPECT_EQ(board.ModelOf(2), "g");
}

TEST_F(PourBoard, ARebuildMidPourLeavesNoProxyStreamOrPouringSoundBehind) {
  struct Moment {
    const char* name;
    int frames;  // after the tap: flying, then streaming
  };
  for (const Moment moment : {Moment{"flying", 3}, Moment{"streaming", 0}}) {
    SCOPED_TRACE(moment.name);
    board.feedback->calls.clear();
    board.Show(MakeLevel(4, 1, {"rrgg", "rr", ""}));
    Move(0, 2);
    if (moment.frames > 0) {
      board.Frames(moment.frames);
    } else {
      ASSERT_TRUE(board.runner.RunUntil([&] { return board.pour->StreamsRunning() > 0; }, 600));
    }
    board.levelController->UpdateLevel();  // restart, add tube and next level all rebuild the views
    EXPECT_TRUE(ProxiesPutAway());
    EXPECT_EQ(board.feedback->Count("pouring"), board.feedback->Count("stopPouring"));
    board.Frames(120);
    EXPECT_TRUE(ProxiesPutAway());
    EXPECT_TRUE(AllRealTubesShown());
    // The model kept the move; the new views show it.
    EXPECT_EQ(board.Shown(0), "rrg");
    EXPECT_EQ(board.Shown(2), "g");
  }
}

// A proxy last used on a level of another capacity is given slots for the new one.
TEST_F(PourBoard, ProxiesFollowTheLevelsCapacity) {
  board.Show(MakeLevel(4, 1, {"rrgg", ""}));
  Move(0, 1);
  ASSERT_TRUE(board.Settle());
  board.Show(MakeLevel(6, 1, {"rrrrgg", ""}));
  Move(0, 1);
  board.Frames(2);
  EXPECT_EQ(board.pour->Proxies().at(0)->Segments().size(), 6U);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.Shown(0), "rrrrg");
  EXPECT_EQ(board.Shown(1), "g");
}

}  // namespace
}  // namespace vials
