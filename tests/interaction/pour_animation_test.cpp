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

  // Every real tube stands in the board and draws itself.
  bool AllRealTubesShown() {
    for (const auto& view : board.levelView->Tubes()) {
      if (!view->Root()->ActiveSelf() || !TubeChangeAnimationLiquid::Drawn(*view)) return false;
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
  bool Drawn(int tube) { return TubeChangeAnimationLiquid::Drawn(board.View(tube)); }
  // Every pouring sound begun (by a lead-in or a stream) has been stopped, once each.
  ::testing::AssertionResult PouringSoundsEnded() {
    bool on = false;
    int begun = 0;
    int stopped = 0;
    for (const std::string& call : board.feedback->calls) {
      if ((call == "pouringLeadIn" || call == "pouring") && !on) {
        on = true;
        ++begun;
      } else if (call == "stopPouring") {
        on = false;
        ++stopped;
      }
    }
    if (on || begun != stopped) return ::testing::AssertionFailure() << begun << " begun, " << stopped << " stopped";
    return ::testing::AssertionSuccess();
  }
  // The landing slots of the target proxy that show a layer.
  int RisingLayers(int landing, int count) {
    const TubeViewBase& proxy = *board.pour->Proxies().at(1);
    int shown = 0;
    for (int j = 0; j < count; ++j) shown += proxy.Segments().at(static_cast<std::size_t>(landing + j))->Root()->ActiveSelf() ? 1 : 0;
    return shown;
  }

  Board board;
};

// The pour draws both tubes on its proxies until it lets each go, their tap targets staying
// where they stand; the whole top run that fits goes in the one pour.
TEST_F(PourBoard, APourHidesBothTubesUntilItEndsAndLeavesTheViewsShowingTheMove) {
  board.Show(MakeLevel(4, 1, {"rrgg", "rr", ""}));
  Move(0, 2);
  EXPECT_FALSE(Drawn(0));
  EXPECT_FALSE(Drawn(2));
  for (int tube : {0, 2}) EXPECT_TRUE(board.View(tube).Button()->Object().ActiveInHierarchy()) << "tap target " << tube;
  EXPECT_EQ(board.pour->PoursInFlight(), 1);
  // The source proxy shows the source before the move, the target proxy the target before it.
  const auto proxies = board.pour->Proxies();
  EXPECT_EQ(Board::ShownBy(*proxies.at(0)), "rrgg");
  EXPECT_EQ(Board::ShownBy(*proxies.at(1)), "");

  ASSERT_TRUE(board.Settle());
  EXPECT_TRUE(AllRealTubesShown());
  EXPECT_TRUE(ProxiesPutAway());
  EXPECT_EQ(board.Shown(0), "rr");
  EXPECT_EQ(board.Shown(2), "gg");
  EXPECT_EQ(board.feedback->Count("pouring"), 1);
  EXPECT_EQ(board.feedback->Count("stopPouring"), 1);
}

struct MoveCounter {
  int moved = 0;
  void OnMoved(int /*from*/, int /*to*/) { ++moved; }
};

// One tap pair, one tilt: k model moves (each raising Moved), one stream for all of them while
// the target's layers rise one after the other and the source tilts further.
TEST_F(PourBoard, AWholeRunPoursAsOneTiltWhoseStreamLastsForEveryLayer) {
  struct Case {
    const char* name;
    std::vector<std::string> tubes;
    int layers;
    std::string from, to;  // after the pour
  };
  const Case cases[] = {
      {"a run of three into an empty tube", {"grrr", ""}, 3, "g", "rrr"},
      {"a run that fills its target", {"grrr", "r"}, 3, "g", "rrrr"},
      {"as much of the run as there is room for", {"grrr", "bbr"}, 1, "grr", "bbrr"},
      {"a run of one", {"bgr", "yr"}, 1, "bg", "yrr"},
      {"a run of five", {"yrrrrr", ""}, 5, "y", "rrrrr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int capacity = static_cast<int>(std::max(c.tubes[0].size(), std::size_t{4}));
    board.Show(MakeLevel(capacity, 1, c.tubes));
    MoveCounter counter;
    board.selection->Moved.Subscribe<&MoveCounter::OnMoved>(&counter);
    Move(0, 1);
    board.selection->Moved.Unsubscribe<&MoveCounter::OnMoved>(&counter);
    EXPECT_EQ(counter.moved, c.layers) << "a model move a layer";
    EXPECT_EQ(board.selection->MovesInFlight(), 1) << "played as one";
    EXPECT_EQ(board.pour->PoursInFlight(), 1);
    const int landing = static_cast<int>(c.tubes[1].size());
    int streamFrames = 0;
    int gaps = 0;
    int risen = 0;
    float tilt = 0.0F;
    bool tilting = true;
    ASSERT_TRUE(board.runner.RunUntil(
        [&] {
          if (board.pour->StreamsRunning() > 0) {
            ++streamFrames;
            const int now = RisingLayers(landing, c.layers);
            EXPECT_GE(now, risen) << "the layers rise one after the other";
            risen = now;
            const float t = board.pour->Pours().at(0).tilt;
            tilting = tilting && t >= tilt - 1e-3F;
            tilt = t;
          } else if (streamFrames > 0 && !board.pour->Pours().empty() && board.pour->Pours().front().stream) {
            ++gaps;
          }
          return board.selection->MovesInFlight() == 0 && !board.select->IsPlaying();
        },
        2000));
    EXPECT_EQ(risen, c.layers);
    EXPECT_EQ(gaps, 0);
    EXPECT_TRUE(tilting) << "the glass tilts further as it empties";
    // The stream lasts for every layer: its lead and a stretch a layer (at 60 frames a second).
    EXPECT_NEAR(streamFrames, board.pour->StreamSeconds(c.layers) * 60.0F, 2.0F);
    EXPECT_EQ(board.ModelOf(0), c.from);
    EXPECT_EQ(board.ModelOf(1), c.to);
    EXPECT_EQ(board.Shown(0), c.from);
    EXPECT_EQ(board.Shown(1), c.to);
    EXPECT_TRUE(PouringSoundsEnded());
  }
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
    ASSERT_TRUE(board.Settle());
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

// A tap on a tube a pour holds is kept and acted on the frame the pour lets the tube go: the
// target when its stream has run, the source when it is home.
TEST_F(PourBoard, ATapOnAHeldTubeIsKeptUntilThePourLetsItGo) {
  struct Case {
    const char* name;
    std::vector<int> taps;  // after the pour 0 into 2 is tapped, in the same frame
    int selected;           // at the end; -1: none
    std::vector<std::string> model;
  };
  // 0 "bgrr", 1 "yr", 2 "r", 3 "y", 4 ""
  const Case cases[] = {
      {"a tap on the source selects it once it is home", {0}, 0, {"bg", "yr", "rrr", "y", ""}},
      {"a tap on the target selects it once its stream has run", {2}, 2, {"bg", "yr", "rrr", "y", ""}},
      {"the target of the lifted tube's move pours then", {1, 2}, -1, {"bg", "y", "rrrr", "y", ""}},
      {"a second tap on a held tube replaces the kept one", {2, 0}, 0, {"bg", "yr", "rrr", "y", ""}},
      {"a tap elsewhere cancels it", {0, 3}, 3, {"bg", "yr", "rrr", "y", ""}},
      {"a kept move that no longer fits selects the held tube instead", {3, 2}, 2, {"bg", "yr", "rrr", "y", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.Show(MakeLevel(4, 1, {"bgrr", "yr", "r", "y", ""}));
    Move(0, 2);
    for (int tube : c.taps) board.Tap(tube);
    // Nothing acts while the tube is held; the kept tap acts the frame it is let go.
    const int held = c.taps.back();
    if (board.pour->Holds(&board.View(held))) {
      EXPECT_EQ(board.selection->KeptTap(), &board.View(held));
      ASSERT_TRUE(board.runner.RunUntil([&] { return !board.pour->Holds(&board.View(held)); }, 2000));
      EXPECT_EQ(board.selection->KeptTap(), nullptr) << "acted on in the frame the tube was let go";
    }
    ASSERT_TRUE(board.Settle());
    board.Frames(60);
    TubeViewBase* expected = c.selected >= 0 ? &board.View(c.selected) : nullptr;
    EXPECT_EQ(board.selection->SelectedTube(), expected);
    for (std::size_t i = 0; i < c.model.size(); ++i) EXPECT_EQ(board.ModelOf(static_cast<int>(i)), c.model[i]) << i;
    if (expected != nullptr) board.Tap(c.selected);  // let go for the next case
    ASSERT_TRUE(board.Settle());
  }
}

// "A into C, then B into C" at the speed of the taps: the second pour starts as the first one's
// stream has run, long before its source is home.
TEST_F(PourBoard, TwoPoursIntoOneTubeFollowAtTheSpeedOfTheTaps) {
  board.Show(MakeLevel(4, 1, {"br", "yr", "r", ""}));
  Move(0, 2);
  Move(1, 2);
  EXPECT_EQ(board.ModelOf(1), "yr") << "kept, not poured yet";
  int second = -1;
  int home = -1;
  int frames = 0;
  ASSERT_TRUE(board.runner.RunUntil(
      [&] {
        ++frames;
        if (second < 0 && board.ModelOf(1) == "y") second = frames;
        if (home < 0 && !board.pour->Holds(&board.View(0))) home = frames;
        return board.selection->MovesInFlight() == 0 && !board.select->IsPlaying();
      },
      2000));
  ASSERT_TRUE(board.Settle());
  ASSERT_GT(second, 0);
  EXPECT_LT(second, home) << "poured once the first stream had run, before the first source was home";
  EXPECT_EQ(board.ModelOf(2), "rrr");
  EXPECT_EQ(board.Shown(2), "rrr");
  EXPECT_TRUE(AllRealTubesShown());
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
    EXPECT_TRUE(PouringSoundsEnded());
    board.Frames(120);
    EXPECT_TRUE(ProxiesPutAway());
    EXPECT_TRUE(AllRealTubesShown());
    // The model kept the move; the new views show it.
    EXPECT_EQ(board.Shown(0), "rr");
    EXPECT_EQ(board.Shown(2), "gg");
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
  EXPECT_EQ(board.Shown(0), "rrrr");
  EXPECT_EQ(board.Shown(1), "gg");
}

}  // namespace
}  // namespace vials
