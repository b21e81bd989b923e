#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"
#include "level_text.h"
#include "replay.h"
#include "solver/solver.h"

namespace vials {
namespace {

const std::map<char, Color> COLOURS = {
    {'A', {1, 0, 0, 1}}, {'B', {0, 1, 0, 1}}, {'C', {0, 0, 1, 1}}, {'D', {1, 1, 0, 1}}};

// "AB|BA|": tubes split by '|', colours bottom first, every tube of capacity `capacity`.
LevelModel Level(int capacity, int target, const std::string& tubes) {
  return test::LevelFromText(capacity, target, tubes, [](char letter) { return COLOURS.at(letter); });
}

struct HandMade {
  const char* name;
  int capacity;
  int target;
  const char* tubes;
  SolveStatus status;
  int moves;  // single moves of the answer; -1 when any winning length will do
  friend void PrintTo(const HandMade& c, std::ostream* os) { *os << c.name; }
};

class HandMadeLevels : public ::testing::TestWithParam<HandMade> {};

TEST_P(HandMadeLevels, AreDecidedAndEveryAnswerReplaysToAWin) {
  const HandMade& c = GetParam();
  const LevelModel level = Level(c.capacity, c.target, c.tubes);
  Solver solver;
  const SolveResult result = solver.Solve(level);
  ASSERT_EQ(SolveStatusName(result.status), SolveStatusName(c.status));
  EXPECT_GE(result.states, 1);
  if (c.status != SolveStatus::Solved) {
    EXPECT_TRUE(result.moves.empty());
    return;
  }
  EXPECT_EQ(testing::ReplayProblem(level, result.moves), "");
  if (c.moves >= 0) {
    EXPECT_EQ(static_cast<int>(result.moves.size()), c.moves);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandMadeLevels,
    ::testing::Values(
        HandMade{"already_won", 2, 2, "AA|BB|", SolveStatus::Solved, 0},
        HandMade{"one_move_from_a_win", 3, 2, "AAA|BB|CCB|C", SolveStatus::Solved, 1},
        // every tube full and blocked, no empty tube
        HandMade{"classic_unsolvable", 2, 2, "AB|BA", SolveStatus::Unsolvable, -1},
        HandMade{"solvable_only_through_the_empty_tube", 2, 2, "AB|BA|", SolveStatus::Solved, 3},
        // one empty tube is not enough for these three; the reward tube is
        HandMade{"unsolvable_with_one_empty_tube", 3, 3, "BCA|BCA|BCA|", SolveStatus::Unsolvable, -1},
        HandMade{"the_reward_tube_makes_it_solvable", 3, 3, "BCA|BCA|BCA||", SolveStatus::Solved, -1},
        // a tube over its capacity pours its top into the empty one: both are then filled
        HandMade{"capacity_one", 1, 2, "AB|", SolveStatus::Solved, 1},
        HandMade{"capacity_one_short_of_the_target", 1, 3, "A|B|", SolveStatus::Unsolvable, -1},
        // one tube of A is enough: nothing else needs sorting
        HandMade{"target_below_the_number_of_colours", 2, 1, "AB|BA|", SolveStatus::Solved, 2},
        HandMade{"target_above_what_the_colours_can_fill", 2, 3, "AB|BA|", SolveStatus::Unsolvable, -1},
        HandMade{"four_colours_in_a_cycle", 4, 4, "ABCD|BCDA|CDAB|DABC|", SolveStatus::Solved, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, ABudgetTooSmallAnswersUnknownAndTheSameSolverThenSolvesWithMore) {
  const LevelModel level = Level(4, 4, "ABCD|BCDA|CDAB|DABC|");
  Solver solver;
  SolveResult result;
  solver.Solve(level, 3, result);
  EXPECT_EQ(result.status, SolveStatus::Unknown);
  EXPECT_EQ(result.states, 3);
  EXPECT_TRUE(result.moves.empty());

  solver.Solve(level, Solver::DEFAULT_STATE_BUDGET, result);
  ASSERT_EQ(result.status, SolveStatus::Solved);
  EXPECT_EQ(testing::ReplayProblem(level, result.moves), "");
}

// A walk in slices is the one-shot walk cut into pieces: the same answer, the same states, and
// the level may change in between without touching the walk.
TEST(Solver, AWalkInSlicesAnswersAsOneWalk) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  ModelController controller;
  controller.SetColors(LevelAssets::LoadPalette());
  Random::Seed(11);
  struct Case {
    LevelModel level;
    std::int64_t slice;
  };
  std::vector<Case> cases;
  cases.push_back({Level(3, 3, "BCA|BCA|BCA|"), 1});  // unsolvable
  cases.push_back({Level(2, 2, "AA|BB|"), 1});        // already won
  cases.push_back({Level(4, 4, "ABCD|BCDA|CDAB|DABC|"), 2});
  for (int n : {57, 110, 113}) cases.push_back({controller.GenerateModel(n), 37});
  Solver sliced;
  for (Case& c : cases) {
    const SolveResult whole = Solver().Solve(c.level);
    LevelModel level = testing::CopyLevel(c.level);
    sliced.Begin(level);
    level.Tubes().clear();  // the walk took what it needs
    SolveResult result;
    int slices = 0;
    do {
      ASSERT_LT(++slices, 1'000'000);
      sliced.Continue(c.slice, result);
      EXPECT_LE(result.states, 1 + slices * c.slice);
    } while (result.status == SolveStatus::Unknown && sliced.Walking());
    EXPECT_FALSE(sliced.Walking());
    EXPECT_EQ(result.status, whole.status);
    EXPECT_EQ(result.states, whole.states);
    EXPECT_EQ(result.moves, whole.moves);
  }
}

// Near A or NaN: a rule of its own, not a colour the search can stand for by an id; A with a
// negative zero is A. The same from a solver that remembers the colours of the levels before, in
// this order: near A alone is a colour like any, but must not then pass for another than A.
TEST(Solver, ColoursItCannotTellApartAnswerUnknown) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Color nearA{1, 0, 1e-6F, 1};
  // "AB|BA|" with the first A, or every A, in another colour
  auto level = [](const Color& odd, bool every) {
    LevelModel made = Level(2, 2, "AB|BA|");
    for (TubeModel& tube : made.Tubes()) {
      for (TubeSegmentModel& segment : tube.Segments()) {
        if (std::memcmp(&segment.Color(), &COLOURS.at('A'), sizeof(Color)) == 0 && (every || &tube == &made.Tubes()[0])) segment.SetColor(odd);
      }
    }
    return made;
  };
  const struct {
    const char* name;
    LevelModel level;
    SolveStatus status;
  } cases[] = {{"plain", Level(2, 2, "AB|BA|"), SolveStatus::Solved},
               {"near_a_alone", level(nearA, true), SolveStatus::Solved},
               {"near_a_with_a", level(nearA, false), SolveStatus::Unknown},
               {"nan", level({nan, 0, 0, 1}, false), SolveStatus::Unknown},
               {"negative_zero", level({1, -0.0F, 0, 1}, false), SolveStatus::Solved}};
  Solver seasoned;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      for (Solver* solver : {&seasoned, static_cast<Solver*>(nullptr)}) {
        const SolveResult result = solver != nullptr ? solver->Solve(c.level) : Solver().Solve(c.level);
        EXPECT_EQ(SolveStatusName(result.status), SolveStatusName(c.status)) << c.name << (solver != nullptr ? ", seasoned" : ", fresh");
        if (c.status == SolveStatus::Solved) {
          EXPECT_EQ(testing::ReplayProblem(c.level, result.moves), "") << c.name;
        }
      }
    }
  }
}

// Beyond the generated sizes: more than 64 tubes, in one class of alike tubes or in several.
// `pairs` pairs "AB|BA" of capacity 2 and one empty tube (of capacity 8 when there are fillers),
// then `filled` full tubes of C of each capacity from 3 to 3 + classes - 1.
LevelModel ManyTubes(int pairs, int classes, int filled) {
  LevelModel level;
  auto add = [&](int capacity, const std::string& colours) {
    TubeModel tube;
    tube.SetSegmentTargetCount(capacity);
    for (char letter : colours) tube.Segments().emplace_back(COLOURS.at(letter));
    level.Tubes().push_back(std::move(tube));
  };
  for (int i = 0; i < pairs; ++i) {
    add(2, "AB");
    add(2, "BA");
  }
  add(classes > 0 ? 8 : 2, "");
  for (int c = 0; c < classes; ++c) {
    for (int i = 0; i < filled; ++i) add(3 + c, std::string(static_cast<std::size_t>(3 + c), 'C'));
  }
  level.SetTubeSegmentsCount(2);
  level.SetTargetTubes(2 * pairs + classes * filled);
  return level;
}

TEST(Solver, LevelsOfManyTubesAreSolvedAsSmallOnesAre) {
  struct Case {
    const char* name;
    LevelModel level;
  };
  Case cases[] = {{"one_class_of_71", ManyTubes(35, 0, 0)}, {"seven_classes_69_tubes", ManyTubes(4, 5, 12)}};
  for (Case& c : cases) {
    const SolveResult result = Solver().Solve(c.level);
    ASSERT_EQ(SolveStatusName(result.status), "solved") << c.name;
    EXPECT_EQ(testing::ReplayProblem(c.level, result.moves), "") << c.name;
    Solver sliced;  // in slices, the same walk
    sliced.Begin(c.level);
    SolveResult slice;
    do {
      sliced.Continue(5, slice);
    } while (slice.status == SolveStatus::Unknown && sliced.Walking());
    EXPECT_EQ(slice.states, result.states) << c.name;
    EXPECT_EQ(slice.moves, result.moves) << c.name;
  }
}

// Copies of one unsolvable deal around one empty tube: every order of the alike tubes is one
// state, so the search is as long for 66 tubes as for 3.
TEST(Solver, AlikeTubesInAnyOrderAreOneState) {
  std::int64_t states = -1;
  for (int copies : {1, 6, 22}) {
    std::string tubes;
    for (int i = 0; i < 3 * copies; ++i) tubes += "BCA|";
    const SolveResult result = Solver().Solve(Level(3, 3 * copies, tubes));
    ASSERT_EQ(SolveStatusName(result.status), "unsolvable") << copies;
    if (states < 0) states = result.states;
    EXPECT_EQ(result.states, states) << copies;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int GENERATED_PER_ROW = 100;  // the sanitizer build is some twenty times slower
#else
constexpr int GENERATED_PER_ROW = 1250;
#endif

// 4 x 4 up to 9 x 6, with and without planted pairs, and the random rows from 111 on.
class GeneratedLevels : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedLevels, AreSolvedWithTheDefaultBudgetAndEveryAnswerReplaysToAWin) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  ModelController controller;
  controller.SetColors(LevelAssets::LoadPalette());
  const int n = GetParam();
  Random::Seed(static_cast<std::uint64_t>(n));
  Solver solver;
  SolveResult result;
  for (int i = 0; i < GENERATED_PER_ROW; ++i) {
    const LevelModel level = controller.GenerateModel(n);
    solver.Solve(level, Solver::DEFAULT_STATE_BUDGET, result);
    ASSERT_EQ(SolveStatusName(result.status), "solved") << "level " << n << ", deal " << i << ": "
                                                         << WriteLevelJson(level);
    ASSERT_EQ(testing::ReplayProblem(level, result.moves), "") << "level " << n << ", deal " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GeneratedLevels, ::testing::Values(3, 9, 20, 35, 57, 84, 110, 113),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace vials
