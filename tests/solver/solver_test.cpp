#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
        HandMade{"already_won", 2, 2, "AA|BB|", SolveStatus::Won, 0},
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

// Tubes of their own capacities: {capacity, colours bottom first}.
LevelModel Tubes(int target, const std::vector<std::pair<int, std::string>>& tubes) {
  LevelModel level;
  int most = 0;
  for (const auto& [capacity, colours] : tubes) {
    TubeModel tube;
    tube.SetSegmentTargetCount(capacity);
    for (char letter : colours) tube.Segments().emplace_back(COLOURS.at(letter));
    level.Tubes().push_back(std::move(tube));
    most = std::max(most, capacity);
  }
  level.SetTubeSegmentsCount(most);
  level.SetTargetTubes(target);
  return level;
}

// Pouring a one-colour tube whole into an empty one of its capacity changes nothing but the
// order of tubes, except when it fills that tube (a fill that may win) or moves only part of a
// tube over its capacity; and a win counted to the exact target may need a run split in two.
TEST(Solver, WinsThroughAPourIntoAnEmptyTubeOfTheSameCapacity) {
  const struct {
    const char* name;
    LevelModel level;
  } cases[] = {
      // B into the emptied tube of capacity 1 fills it: one full tube, the target
      {"the_pour_fills_and_wins", Tubes(1, {{1, "A"}, {1, "B"}, {2, ""}})},
      // two full tubes are one too many: one is split, the other fills the half left
      {"a_full_tube_split_in_two", Tubes(1, {{2, ""}, {2, "AA"}, {2, "AA"}})},
      // of three A in a tube of two, the empty one takes two: it fills and wins
      {"part_of_a_tube_over_its_capacity", Tubes(1, {{2, "AAA"}, {2, ""}})},
  };
  Solver solver;
  for (const auto& c : cases) {
    const SolveResult result = solver.Solve(c.level);
    ASSERT_EQ(SolveStatusName(result.status), "solved") << c.name;
    EXPECT_EQ(result.moves.size(), 2U) << c.name;
    EXPECT_EQ(testing::ReplayProblem(c.level, result.moves), "") << c.name;
  }
}

// The move rules over a small level, written plainly (as TubeController has them, and as a player
// meets them): tubes as strings of colour letters, bottom first, and the tubes filled by a move.
struct Plain {
  std::vector<int> capacity;
  int target = 0;
  std::vector<std::string> tubes;
  std::vector<bool> frozen;

  bool Filled(std::size_t i) const {
    const std::string& t = tubes[i];
    return static_cast<int>(t.size()) == capacity[i] && t.find_first_not_of(t.empty() ? ' ' : t[0]) == std::string::npos;
  }
  int FilledCount() const {
    int n = 0;
    for (std::size_t i = 0; i < tubes.size(); ++i) n += Filled(i) ? 1 : 0;
    return n;
  }
  std::string Key() const {
    std::string key;
    for (std::size_t i = 0; i < tubes.size(); ++i) key += tubes[i] + (frozen[i] ? "*|" : "|");
    return key;
  }
};

// Whether some sequence of moves wins: every state the rules reach, breadth first, with no
// pruning of any kind.
bool Winnable(const Plain& start) {
  std::set<std::string> seen{start.Key()};
  std::deque<Plain> queue{start};
  while (!queue.empty()) {
    const Plain state = queue.front();
    queue.pop_front();
    for (std::size_t a = 0; a < state.tubes.size(); ++a) {
      if (state.tubes[a].empty() || state.frozen[a]) continue;
      for (std::size_t b = 0; b < state.tubes.size(); ++b) {
        const std::string& to = state.tubes[b];
        if (b == a || state.frozen[b]) continue;
        if (!to.empty() && (static_cast<int>(to.size()) >= state.capacity[b] || to.back() != state.tubes[a].back())) continue;
        Plain next = state;
        next.tubes[b].push_back(next.tubes[a].back());
        next.tubes[a].pop_back();
        if (next.Filled(b)) {
          if (next.FilledCount() == next.target) return true;
          next.frozen[b] = true;
        }
        if (seen.insert(next.Key()).second) queue.push_back(std::move(next));
      }
    }
  }
  return false;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int RANDOM_SMALL_LEVELS = 600;
#else
constexpr int RANDOM_SMALL_LEVELS = 6000;
#endif

// Small random levels of mixed capacities (0 to 5, tubes over their capacity or full from the
// start) and any target: the solver answers as the search of every state does, and each win it
// gives replays through the move rules themselves.
TEST(Solver, AnswersAsTheSearchOfEveryStateOnSmallRandomLevels) {
  std::mt19937 pick(20240611);
  auto below = [&pick](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
  Solver solver;  // one for all: what it keeps from level to level must not matter
  int won = 0, winnable = 0, lost = 0;
  for (int round = 0; round < RANDOM_SMALL_LEVELS; ++round) {
    Plain plain;
    const int tubes = 2 + below(5);
    const int colours = 1 + below(4);
    // half of them as a generated level is: capacities from 1, no tube over its capacity
    const bool tidy = below(2) == 0;
    int segments = 0;
    for (int i = 0; i < tubes; ++i) {
      const int capacity = tidy ? 1 + below(5) : below(5);
      std::string t;
      const int size = std::min(below(capacity + (tidy ? 1 : 3)), 12 - segments);
      for (int k = 0; k < size; ++k) t.push_back(static_cast<char>('A' + below(colours)));
      segments += size;
      plain.capacity.push_back(capacity);
      plain.tubes.push_back(t);
      plain.frozen.push_back(false);
    }
    plain.target = below(tubes + 2);
    std::vector<std::pair<int, std::string>> shape;
    for (int i = 0; i < tubes; ++i) shape.emplace_back(plain.capacity[static_cast<std::size_t>(i)], plain.tubes[static_cast<std::size_t>(i)]);
    const LevelModel level = Tubes(plain.target, shape);
    const std::string name = WriteLevelJson(level);

    const SolveResult result = solver.Solve(level);
    if (plain.FilledCount() == plain.target) {
      ++won;
      EXPECT_EQ(SolveStatusName(result.status), "won") << name;
      continue;
    }
    const bool expected = Winnable(plain);
    ++(expected ? winnable : lost);
    ASSERT_EQ(SolveStatusName(result.status), expected ? "solved" : "unsolvable") << name;
    if (expected) {
      ASSERT_EQ(testing::ReplayProblem(level, result.moves), "") << name;
    }
  }
  // enough of each answer to mean something
  EXPECT_GT(won, RANDOM_SMALL_LEVELS / 50);
  EXPECT_GT(winnable, RANDOM_SMALL_LEVELS / 5);
  EXPECT_GT(lost, RANDOM_SMALL_LEVELS / 5);
}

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

// 60 colours dealt into 60 tubes of 5, with 4 empty ones: far more states than any budget holds,
// each of a long key. The walk keeps within its bytes (the states seen, its stack, its moves,
// while they grow too) and answers unknown when they are spent, well before the state budget.
TEST(Solver, AHugeLevelKeepsWithinTheByteBudget) {
  LevelModel level;
  std::vector<Color> segments;
  for (int c = 0; c < 60; ++c) {
    const Color colour{static_cast<float>(c % 4) / 3, static_cast<float>(c / 4 % 4) / 3, static_cast<float>(c / 16) / 3, 1};
    for (int k = 0; k < 5; ++k) segments.push_back(colour);
  }
  std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
  for (int t = 0; t < 64; ++t) {
    TubeModel tube;
    tube.SetSegmentTargetCount(5);
    for (int k = 0; t < 60 && k < 5; ++k) tube.Segments().emplace_back(segments[static_cast<std::size_t>(5 * t + k)]);
    level.Tubes().push_back(std::move(tube));
  }
  level.SetTubeSegmentsCount(5);
  level.SetTargetTubes(60);

  Solver solver;
  const SolveResult result = solver.Solve(level);
  EXPECT_EQ(SolveStatusName(result.status), "unknown");
  EXPECT_LT(result.states, Solver::DEFAULT_STATE_BUDGET);
  EXPECT_LE(solver.PeakBytes(), Solver::DEFAULT_BYTE_BUDGET);
  EXPECT_GT(solver.PeakBytes(), Solver::DEFAULT_BYTE_BUDGET / 2) << "the walk went as far as its bytes";
  EXPECT_LE(solver.Bytes(), solver.PeakBytes());

  // In slices the walk stops where it did at once, and the storage kept is used again.
  Solver sliced;
  sliced.Begin(level);
  SolveResult slice;
  do {
    sliced.Continue(20'000, slice);
  } while (slice.status == SolveStatus::Unknown && sliced.Walking());
  EXPECT_EQ(slice.states, result.states);
  EXPECT_LE(sliced.PeakBytes(), Solver::DEFAULT_BYTE_BUDGET);
  const LevelModel small = Level(4, 4, "ABCD|BCDA|CDAB|DABC|");
  sliced.Solve(small, Solver::DEFAULT_STATE_BUDGET, slice);
  ASSERT_EQ(SolveStatusName(slice.status), "solved");
  EXPECT_EQ(testing::ReplayProblem(small, slice.moves), "");
  EXPECT_LE(sliced.PeakBytes(), Solver::DEFAULT_BYTE_BUDGET);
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
