// Level 1's hints on the whole scene of either game, whatever the player taps first: after every
// tap the hint points where the board and the lifted tube lead (a lifted tube's pour hint at a
// tube it can go to, with none lifted a tap hint at a tube worth lifting), beside that tube on a
// side no other tube stands on, and following the hints from there wins the level.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow_game.h"
#include "generation/model_controller.h"
#include "interaction/tube_selection_view.h"
#include "presentation/level_view.h"
#include "solver/solver.h"

namespace vials::testing {
namespace {

struct Case {
  const char* name;
  GameVariant variant;
  bool extraTube;            // the add button first: three tubes, one between two others
  std::vector<const char*> opening;  // taps before the hints are followed
  bool wonByOpening = false;  // the liquid game pours the full tube's whole run: its pour wins
};

// The full tube first (the fault), its pour the wrong way and back, a lift put down again, an
// undo, the lesson in its own order, and the same with the extra tube. In the liquid game a pour
// takes the source's whole run, so on two tubes either pour wins: the undone pour goes into the
// extra tube there.
const Case CASES[] = {
    {"FullTubeFirstBalls", GameVariant::Balls, false, {"tube:1"}},
    {"FullTubeFirstLiquid", GameVariant::Liquid, false, {"tube:1"}},
    {"FullTubePouredBalls", GameVariant::Balls, false, {"tube:1", "tube:0"}},
    {"FullTubePouredLiquid", GameVariant::Liquid, false, {"tube:1", "tube:0"}, true},
    {"FullTubeLiftedAndPutDownBalls", GameVariant::Balls, false, {"tube:1", "tube:1"}},
    {"TwoPoursBackBalls", GameVariant::Balls, false, {"tube:1", "tube:0", "tube:1", "tube:0"}},
    {"PourUndoneLiquid", GameVariant::Liquid, true, {"tube:1", "tube:2", "undo"}},
    {"LessonOrderLiquid", GameVariant::Liquid, false, {}},
    {"ExtraTubeFullTubeFirstBalls", GameVariant::Balls, true, {"tube:1"}},
    {"ExtraTubeIntoTheNewTubeLiquid", GameVariant::Liquid, true, {"tube:0", "tube:2"}},
    {"ExtraTubeIntoTheNewTubeBalls", GameVariant::Balls, true, {"tube:1", "tube:2"}},
};

class TutorialHints : public ::testing::TestWithParam<Case> {};

// Frames until every move has landed (a pour takes longer than a ball's flight).
void Settle(FlowGame& game) {
  ASSERT_TRUE(game.frames->RunUntil([&] { return game.host->Selection().MovesInFlight() == 0; }, 600));
  game.frames->RunFrames(2);
}

float X(const TubeViewBase& tube) { return tube.Root()->GetNode().WorldPosition().x; }

// The board after the move from `from` to `to` can still be won.
bool LeadsOn(const LevelModel& level, int from, int to) {
  LevelModel after;
  after.SetTubeSegmentsCount(level.TubeSegmentsCount());
  after.SetTargetTubes(level.TargetTubes());
  after.Tubes() = level.Tubes();
  auto& tubes = after.Tubes();
  tubes[static_cast<std::size_t>(to)].Segments().push_back(tubes[static_cast<std::size_t>(from)].Segments().back());
  tubes[static_cast<std::size_t>(from)].Segments().pop_back();
  Solver solver;
  const SolveStatus status = solver.Solve(after).status;
  return status == SolveStatus::Solved || status == SolveStatus::Won;
}

// Whether the rules let the top of `from` go onto `to`: an empty tube, or room on the same colour.
bool Legal(const LevelModel& level, int from, int to) {
  const TubeModel& source = level.Tubes()[static_cast<std::size_t>(from)];
  const TubeModel& target = level.Tubes()[static_cast<std::size_t>(to)];
  if (from == to || source.Segments().empty()) return false;
  if (target.Segments().empty()) return true;
  return static_cast<int>(target.Segments().size()) < target.SegmentTargetCount() &&
         ColorsMatch(source.Segments().back().Color(), target.Segments().back().Color());
}

// What the hint shows now agrees with the board and the lifted tube; returns the tube it points
// at, the one it stands beside (the flow's horizontal offset away, at its foot's height).
int ExpectHintFollows(FlowGame& game) {
  const SceneObject* hint = game.Flow().Hint();
  EXPECT_NE(hint, nullptr);
  if (hint == nullptr) return -1;
  const LevelModel& level = game.host->Models().Level();
  const auto& views = game.host->View().Tubes();
  const Vector3 at = hint->GetNode().WorldPosition();
  int tube = -1;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const Vector3 foot = views[i]->Root()->GetNode().WorldPosition();
    if (std::abs(std::abs(at.x - foot.x) - game.Flow().HintHorizontalOffset()) < 1e-3F && std::abs(at.y - foot.y) < 1e-3F) {
      EXPECT_EQ(tube, -1) << "beside one tube only";
      tube = static_cast<int>(i);
    }
  }
  EXPECT_GE(tube, 0) << "the hint stands beside a tube";
  if (tube < 0) return -1;
  const TubeViewBase* lifted = game.host->Selection().SelectedTube();
  const auto& tubes = level.Tubes();
  if (lifted != nullptr) {
    const int from = lifted->ModelIndex();
    EXPECT_EQ(hint->Name(), "PourHint") << "tube " << from << " is lifted";
    EXPECT_TRUE(Legal(level, from, tube) && LeadsOn(level, from, tube))
        << "the pour hint's tube " << tube << " takes tube " << from << "'s top and leads on";
  } else {
    EXPECT_EQ(hint->Name(), "TapHint") << "nothing is lifted";
    EXPECT_FALSE(tubes[static_cast<std::size_t>(tube)].Segments().empty()) << "the tap hint's tube " << tube;
    bool leadsOn = false;
    for (int to = 0; to < static_cast<int>(tubes.size()); ++to) {
      leadsOn = leadsOn || (Legal(level, tube, to) && LeadsOn(level, tube, to));
    }
    EXPECT_TRUE(leadsOn) << "a move from tube " << tube << " leads on";
  }
  // No other tube stands between the hint and its tube.
  const float near = std::min(at.x, X(*views[static_cast<std::size_t>(tube)]));
  const float far = std::max(at.x, X(*views[static_cast<std::size_t>(tube)]));
  for (const Ref<TubeViewBase>& other : views) {
    EXPECT_FALSE(X(*other) > near && X(*other) < far) << "a tube stands between the hint and tube " << tube;
  }
  return tube;
}

TEST_P(TutorialHints, EveryTapLeavesAHintThatLeadsToTheWin) {
  const Case& c = GetParam();
  FlowGame game([](PreferenceStore&) {}, {}, c.variant);
  game.frames->RunFrames(3);
  if (c.extraTube) {
    game.Click("add");
    game.frames->RunFrames(3);
  }
  ExpectHintFollows(game);
  for (const char* target : c.opening) {
    SCOPED_TRACE(std::string("opening tap on ") + target);
    game.Click(target);
    Settle(game);
    if (c.wonByOpening && target == c.opening.back()) break;
    ExpectHintFollows(game);
  }
  // Each hint followed in turn: the level is won well before as many taps as a tutorial needs.
  for (int step = 0; step < 12 && game.Count("progression", {{"status", "Complete"}}) == 0; ++step) {
    SCOPED_TRACE("hint followed " + std::to_string(step + 1));
    const int tube = ExpectHintFollows(game);
    ASSERT_GE(tube, 0);
    game.Click("tube:" + std::to_string(tube));
    Settle(game);
  }
  EXPECT_EQ(game.Count("progression", {{"status", "Complete"}, {"name", "level_1"}}), 1U);
  EXPECT_EQ(game.Flow().Hint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Openings, TutorialHints, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials::testing
