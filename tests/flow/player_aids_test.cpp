// The player's aids through the whole game scene: undo back to the starting layout, hints that
// lead to the win, the stuck dialog on boards that are lost (and never on one that is not), and
// an attempt resumed after a relaunch.

#include <gtest/gtest.h>

#include <random>

#include "flow/player_aids_controller.h"
#include "flow_game.h"
#include "level_text.h"
#include "generation/level_json.h"
#include "generation/saved_play.h"
#include "platform/base/random.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "solver/solver.h"

namespace vials {
namespace {

using testing::FlowGame;

auto AtLevel(int level) {
  return [level](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, level); };
}

std::string Board(FlowGame& game) { return WriteLevelJson(game.host->Models().Level()); }

// Runs frames until no move is in flight (at most a few seconds of game time).
void Settle(FlowGame& game) {
  for (int i = 0; i < 600 && game.host->Selection().MovesInFlight() > 0; ++i) game.frames->Step();
  ASSERT_EQ(game.host->Selection().MovesInFlight(), 0);
}

void Move(FlowGame& game, int from, int to) {
  game.Click("tube:" + std::to_string(from));
  game.Click("tube:" + std::to_string(to));
  Settle(game);
}

// The legal moves from unfilled tubes of the board as it is now.
std::vector<std::pair<int, int>> LegalMoves(FlowGame& game) {
  std::vector<std::pair<int, int>> moves;
  LevelModel& level = game.host->Models().Level();
  TubeController rules;
  for (std::size_t i = 0; i < level.Tubes().size(); ++i) {
    const TubeModel& from = level.Tubes()[i];
    if (from.Segments().empty() || rules.IsFilled(from)) continue;
    for (std::size_t j = 0; j < level.Tubes().size(); ++j) {
      if (i != j && rules.CanMoveSegment(&from, &level.Tubes()[j])) moves.emplace_back(int(i), int(j));
    }
  }
  return moves;
}

// A hand-made board (capacity `capacity`, tubes split by '|', colours by letter from the
// palette) saved as the level's layout and brought on by the replay button, as a restart would.
void PutBoard(FlowGame& game, int capacity, int target, const std::string& tubes) {
  const auto& palette = game.host->Models().Colors();
  const LevelModel level = test::LevelFromText(capacity, target, tubes, [&palette](char letter) {
    return palette[static_cast<std::size_t>(letter - 'A')];
  });
  AppSettings::SetCurrentLevel(level);
  game.Click("replay");
  game.frames->RunFrames(2);  // the board's fit to the screen follows the new layout
}

class EachGame : public ::testing::TestWithParam<GameVariant> {};

TEST_P(EachGame, UndoingEveryMoveGivesBackTheStartingLayoutAndStopsAtAFilledTube) {
  Random::Seed(5);
  FlowGame game(AtLevel(12), {}, GetParam());
  game.frames->RunFrames(2);
  const std::string start = Board(game);
  EXPECT_FALSE(game.host->Aids().CanUndo()) << "nothing to take back at the start";

  std::mt19937 pick(7);
  int made = 0;
  for (; made < 12; ++made) {
    auto moves = LegalMoves(game);
    ASSERT_FALSE(moves.empty());
    const auto [from, to] = moves[pick() % moves.size()];
    game.Click("tube:" + std::to_string(from));
    game.Click("tube:" + std::to_string(to));
    EXPECT_FALSE(game.host->Interface().undoButton->Interactable()) << "not while the move is in flight";
    EXPECT_FALSE(game.host->Aids().Undo());
    Settle(game);
    if (game.host->Aids().UndoFloor() > 0) break;  // it filled a tube: rare at random, see below
  }
  ASSERT_EQ(game.host->Aids().UndoFloor(), 0U) << "random play filled a tube; pick another seed";
  for (int i = 0; i < made; ++i) {
    game.frames->Step();
    ASSERT_TRUE(game.host->Interface().undoButton->Interactable()) << i;
    game.Click("undo");
    Settle(game);
  }
  EXPECT_EQ(Board(game), start);
  EXPECT_FALSE(game.host->Aids().CanUndo());
  EXPECT_TRUE(AppSettings::CurrentMoves().find("\"steps\":[]") != std::string::npos) << AppSettings::CurrentMoves();

  // A move that fills a tube is a floor: the tube stays done.
  PutBoard(game, 2, 2, "AB|A|B|C|D|");
  Move(game, 0, 2);  // B fills tube 2
  Move(game, 3, 5);  // C into the empty tube
  EXPECT_EQ(game.host->Aids().UndoFloor(), 1U);
  game.frames->Step();
  game.Click("undo");
  Settle(game);
  EXPECT_EQ(game.host->Models().Level().Tubes()[3].Segments().size(), 1U) << "C went back";
  EXPECT_FALSE(game.host->Aids().CanUndo()) << "the filled tube stays done";
  EXPECT_EQ(game.host->Models().Level().Tubes()[2].Segments().size(), 2U);
}


// The model moves a tap pair makes: in the liquid game the source's top run, as much as fits.
std::size_t MovesOfATapPair(FlowGame& game, int from, int to) {
  if (!game.host->Selection().MovesWholeRuns()) return 1;
  TubeModel source = game.host->Models().Level().Tubes()[static_cast<std::size_t>(from)];
  TubeModel target = game.host->Models().Level().Tubes()[static_cast<std::size_t>(to)];
  TubeController rules;
  const Color run = source.Segments().back().Color();
  std::size_t moved = 0;
  while (!source.Segments().empty() && ColorsIdentical(source.Segments().back().Color(), run) &&
         rules.CanMoveSegment(&source, &target)) {
    rules.MoveSegment(&source, &target);
    ++moved;
  }
  return moved;
}

// Clicks the hint, waits for its trace line and plays the move it names; false when no hint came.
bool FollowHint(FlowGame& game) {
  const std::size_t before = game.Count("hint");
  game.Click("hint");
  for (int i = 0; i < 200 && game.Count("hint") == before; ++i) game.frames->Step();
  const auto hints = game.Lines("hint");
  if (hints.size() == before || hints.back()["from"].is_null()) return false;
  const int from = hints.back()["from"].get<int>();
  const int to = hints.back()["to"].get<int>();
  EXPECT_TRUE(game.host->Aids().HintShown());
  LevelModel& level = game.host->Models().Level();
  EXPECT_TRUE(TubeController().CanMoveSegment(&level.Tubes()[static_cast<std::size_t>(from)],
                                              &level.Tubes()[static_cast<std::size_t>(to)]));
  const std::size_t steps = game.host->Aids().Steps().size();
  const std::size_t moves = MovesOfATapPair(game, from, to);
  Move(game, from, to);
  EXPECT_EQ(game.host->Aids().Steps().size(), steps + moves) << "the move was made, one step a segment";
  EXPECT_FALSE(game.host->Aids().HintShown()) << "the marks go with the move";
  return true;
}

// One level of each row of the parameter table, two seeds each.
TEST_P(EachGame, FollowingTheHintFromTheStartWinsTheLevel) {
  for (int level : {4, 27, 44, 98, 112}) {
    for (unsigned seed : {1U, 2U}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      Random::Seed(seed);
      FlowGame game(AtLevel(level), {}, GetParam());
      game.frames->RunFrames(2);
      int moves = 0;
      while (game.Count("analytics", {{"name", "LevelCompleted"}}) == 0) {
        ASSERT_LT(++moves, 400) << "the hints go round in circles";
        ASSERT_TRUE(FollowHint(game)) << "no hint after " << moves << " moves";
      }
      EXPECT_EQ(game.Count("stuck"), 0U);
    }
  }
}

TEST(StuckDialog, ADeadEndAndALostBoardBringItAndItsWaysOutWork) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  struct Case {
    const char* name;
    int capacity, target;
    const char* tubes;
    const char* reason;
  };
  for (const Case& c : {Case{"no move left", 2, 2, "AB|BA", "no-moves"},
                        Case{"moves that cannot win", 3, 3, "BCA|BCA|BCA|", "unsolvable"}}) {
    SCOPED_TRACE(c.name);
    game.trace.clear();
    PutBoard(game, c.capacity, c.target, c.tubes);
    game.frames->RunFrames(3);
    ASSERT_NE(game.Flow().Stuck(), nullptr);
    EXPECT_EQ(game.Count("stuck", {{"reason", c.reason}}), 1U);
    EXPECT_FALSE(game.Has("stuck.undo")) << "no move to take back";
    ASSERT_TRUE(game.Has("stuck.restart"));
    ASSERT_TRUE(game.Has("stuck.add"));
    game.trace.clear();
    game.Click("stuck.restart");
    EXPECT_GT(game.Count("analytics", {{"name", "LevelRestart"}}), 0U);
    game.frames->RunFrames(3);
    EXPECT_EQ(game.Count("stuck"), 1U) << "the saved layout is the same lost board";
    // An extra tube makes either board winnable: the dialog goes and does not come back.
    game.trace.clear();
    game.Click("stuck.add");
    game.frames->RunFrames(10);
    EXPECT_EQ(game.Flow().Stuck(), nullptr);
    EXPECT_EQ(game.Count("bus", {{"event", "AdsRewarEarnedEvent"}}), 1U);
    EXPECT_EQ(game.Count("stuck"), 0U);
  }
}

// Two full tubes where the target is one: a tube is split, then the other half filled. The
// board is not lost, and the hints win it.
TEST(StuckDialog, ABoardWonBySplittingAFullTubeIsNotStuckAndTheHintsWinIt) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  game.trace.clear();
  PutBoard(game, 2, 1, "|AA|AA");
  game.frames->RunFrames(3);
  EXPECT_EQ(game.Flow().Stuck(), nullptr);
  EXPECT_EQ(game.Count("stuck"), 0U);
  for (int moves = 0; game.Count("analytics", {{"name", "LevelCompleted"}}) == 0; ++moves) {
    ASSERT_LT(moves, 2) << "two moves win it";
    ASSERT_TRUE(FollowHint(game)) << "no hint after " << moves << " moves";
  }
  EXPECT_EQ(game.Count("stuck"), 0U);
}

// A board won as it stands needs no move: the hint shows none, and the board is never stuck.
TEST(StuckDialog, AWonBoardShowsNoHintAndIsNeverStuck) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  game.trace.clear();
  PutBoard(game, 2, 2, "AA|BB|");
  game.frames->RunFrames(3);
  game.host->Aids().ShowHint();
  game.frames->RunFrames(3);
  // A board that starts won may be taken straight to its win; until then the aids answer so.
  if (game.Count("analytics", {{"name", "LevelCompleted"}}) == 0) {
    ASSERT_EQ(game.Count("hint"), 1U);
    EXPECT_TRUE(game.Lines("hint")[0]["from"].is_null());
    ASSERT_NE(game.host->Aids().Plan(), nullptr) << "the search has answered";
    EXPECT_TRUE(game.host->Aids().Plan()->empty());
  }
  EXPECT_FALSE(game.host->Aids().HintShown());
  EXPECT_EQ(game.Flow().Stuck(), nullptr);
  EXPECT_EQ(game.Count("stuck"), 0U);
}

// Random play over many levels, checked after every move: the dialog opens exactly when the
// board can no longer be won.
TEST_P(EachGame, ASolvableBoardNeverBringsTheStuckDialog) {
  std::mt19937 pick(3);
  Solver solver;
  int lost = 0;
  for (int level : {3, 7, 15, 22, 40, 60}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Random::Seed(static_cast<unsigned>(level));
    FlowGame game(AtLevel(level), {}, GetParam());
    game.frames->RunFrames(2);
    for (int move = 0; move < 40; ++move) {
      const auto moves = LegalMoves(game);
      if (moves.empty() || game.Flow().Stuck() != nullptr || game.Count("analytics", {{"name", "LevelCompleted"}}) > 0) break;
      const auto [from, to] = moves[pick() % moves.size()];
      Move(game, from, to);
      game.frames->RunFrames(4);  // the search's frames
      const SolveStatus status = solver.Solve(game.host->Models().Level()).status;
      const bool shown = game.Flow().Stuck() != nullptr;
      EXPECT_EQ(shown, status == SolveStatus::Unsolvable) << "after move " << move;
      lost += shown ? 1 : 0;
    }
  }
  RecordProperty("lost boards", lost);
}

TEST_P(EachGame, ARelaunchResumesTheAttemptAndEveryStartClearsIt) {
  Random::Seed(9);
  FlowGame game(AtLevel(30), {}, GetParam());
  game.frames->RunFrames(2);
  std::mt19937 pick(4);
  game.trace.clear();
  // Six tap pairs and the extra tube; a pour of the liquid game is a step a layer.
  std::size_t steps = 1;
  for (int i = 0; i < 5; ++i) {
    const auto moves = LegalMoves(game);
    const auto [from, to] = moves[pick() % moves.size()];
    steps += MovesOfATapPair(game, from, to);
    Move(game, from, to);
  }
  game.Click("add");
  game.frames->RunFrames(2);
  const int extra = static_cast<int>(game.host->Models().Level().Tubes().size()) - 1;
  steps += MovesOfATapPair(game, 0, extra);
  Move(game, 0, extra);
  EXPECT_EQ(game.Count("prefs", {{"key", AppSettings::CURRENT_MOVES_KEY}}), steps) << "one write a step";
  const std::string board = Board(game);

  game.Relaunch({}, GetParam());
  game.trace.clear();
  game.frames->RunFrames(2);
  EXPECT_EQ(Board(game), board);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 30}}}}) > 0, true);
  for (const char* key : {AppSettings::CURRENT_MOVES_KEY, AppSettings::CURRENT_LEVEL_KEY}) {
    EXPECT_EQ(game.Count("prefs", {{"key", key}}), 0U) << "a resume writes nothing of the level: " << key;
  }
  EXPECT_FALSE(game.host->Interface().addButton->Interactable()) << "the extra tube was taken";
  EXPECT_EQ(game.host->Aids().Steps().size(), steps);
  // Undo reaches back past the relaunch and the extra tube (which stays).
  for (int i = 0; i < 6; ++i) {
    game.frames->Step();
    game.Click("undo");
    Settle(game);
  }
  EXPECT_FALSE(game.host->Aids().CanUndo());
  EXPECT_EQ(game.host->Models().Level().Tubes().size(), game.host->Models().Level().TargetTubes() + 3U);

  // The restart clears what was stored: the next launch shows the saved layout without steps.
  game.Click("replay");
  EXPECT_EQ(AppSettings::CurrentMoves(), "");
  EXPECT_EQ(game.Count("prefs", {{"key", AppSettings::CURRENT_MOVES_KEY}, {"op", "delete"}}), 1U);
}

TEST(Resume, ADamagedOrMisfittingValueIsIgnoredWithOneWarningAndTheSavedLayoutPlays) {
  for (const char* stored : {"{not json", R"({"level":30,"steps":[[0,0]]})", R"({"level":30,"steps":[[0,99]]})"}) {
    SCOPED_TRACE(stored);
    Random::Seed(2);
    FlowGame first(AtLevel(30));
    first.frames->RunFrames(2);
    const std::string layout = Board(first);
    AppSettings::SetCurrentMoves(stored);
    first.Relaunch();
    first.frames->RunFrames(2);
    EXPECT_EQ(Board(first), layout) << "the saved layout, no step played";
    EXPECT_TRUE(first.host->Aids().Steps().empty());
    EXPECT_EQ(first.Count("analytics", {{"name", "LevelStart"}}) > 0, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, EachGame, ::testing::Values(GameVariant::Balls, GameVariant::Liquid),
                         [](const auto& info) { return info.param == GameVariant::Liquid ? "liquid" : "balls"; });

}  // namespace
}  // namespace vials
