// A relaunch on the same store puts back the board that was left: burst tubes done, every list
// of steps that play stores played again in full, the extra-tube button as it was, a board left
// won going on to its win, and the saved layout kept while the level is neither won nor replaced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "flow/player_aids_controller.h"
#include "flow_game.h"
#include "generation/level_json.h"
#include "level_text.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace vials {
namespace {

using testing::FlowGame;

auto AtLevel(int level) {
  return [level](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, level); };
}

std::string Board(FlowGame& game) { return WriteLevelJson(game.host->Models().Level()); }

void Settle(FlowGame& game) {
  for (int i = 0; i < 600 && game.host->Selection().MovesInFlight() > 0; ++i) game.frames->Step();
  ASSERT_EQ(game.host->Selection().MovesInFlight(), 0);
}

void Move(FlowGame& game, int from, int to) {
  game.Click("tube:" + std::to_string(from));
  game.Click("tube:" + std::to_string(to));
  Settle(game);
}

void Relaunch(FlowGame& game) {
  game.Relaunch();
  game.frames->RunFrames(2);
}

// A hand-made board (tubes split by '|', colours by letter from the palette) saved as the level's
// layout and brought on by the replay button.
void PutBoard(FlowGame& game, int capacity, int target, const std::string& tubes) {
  const auto& palette = game.host->Models().Colors();
  const LevelModel level = test::LevelFromText(capacity, target, tubes, [&palette](char letter) {
    return palette[static_cast<std::size_t>(letter - 'A')];
  });
  AppSettings::SetCurrentLevel(level);
  game.Click("replay");
  game.frames->RunFrames(2);
}

void AddTubeByCheat() {
  RewardedAdsRequest request(AdsRewardType::Tube, nullptr);
  RaiseTraced(request);
}

struct LogLines {
  LogLines() {
    Log::SetSink([this](LogLevel, const std::string& message) { lines.push_back(message); });
  }
  ~LogLines() { Log::SetSink({}); }
  std::vector<std::string> lines;
};

// [SECTION] burst tubes

struct RebuildCase {
  const char* name;
  friend void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }
  void (*rebuild)(FlowGame&);
};

class FilledTube : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(FilledTube, StaysDoneWhenTheBoardIsBuiltAgain) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  PutBoard(game, 2, 3, "AB|A|B|C|C|");
  Move(game, 0, 2);  // B fills tube 2
  GetParam().rebuild(game);
  const std::string board = Board(game);
  const std::size_t steps = game.host->Aids().Steps().size();
  const std::size_t bursts = game.Count("sound", {{"clip", "tube_filled"}});
  ASSERT_GT(bursts, 0U) << "the move burst its tube";

  Move(game, 2, 5);  // out of the filled tube onto the empty one
  EXPECT_EQ(Board(game), board) << "a burst tube takes no tap";
  EXPECT_EQ(game.host->Aids().Steps().size(), steps);
  EXPECT_EQ(game.Count("sound", {{"clip", "tube_filled"}}), bursts) << "no burst again";
  Relaunch(game);
  EXPECT_EQ(Board(game), board) << "and the next start shows the same board";
  EXPECT_EQ(game.host->Aids().Steps().size(), steps);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilledTube,
                         ::testing::Values(RebuildCase{"Relaunch", [](FlowGame& game) { Relaunch(game); }},
                                           RebuildCase{"ExtraTube",
                                                       [](FlowGame& game) {
                                                         game.Click("add");
                                                         game.frames->RunFrames(2);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] what play stores plays again

struct PlayCase {
  const char* name;
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
  const char* tubes;  // capacity 2, one colour a letter
  int target;
  void (*play)(FlowGame&);
  std::size_t steps;
};

class StoredPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(StoredPlay, ComesBackInFullAfterARelaunch) {
  const PlayCase& c = GetParam();
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  PutBoard(game, 2, c.target, c.tubes);
  c.play(game);
  Settle(game);
  ASSERT_EQ(game.host->Aids().Steps().size(), c.steps) << "the game took every step";
  const std::string board = Board(game);
  LogLines log;
  Relaunch(game);
  EXPECT_EQ(Board(game), board);
  EXPECT_EQ(game.host->Aids().Steps().size(), c.steps);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPlay,
    ::testing::Values(
        // Tube 1 is filled by a move still in flight; a refused tap makes it the selection, and
        // the next tap moves out of it before the fill has landed.
        PlayCase{"OutOfATubeWhoseFillIsInFlight", "AB|B|C||A|C", 3,
                 [](FlowGame& game) {
                   for (const char* tube : {"tube:0", "tube:1", "tube:2", "tube:1", "tube:3"}) game.Click(tube);
                 },
                 2},
        // The cheat grants a tube as often as asked, the toggle once.
        PlayCase{"SeveralExtraTubes", "AB|BA|", 2,
                 [](FlowGame& game) {
                   AddTubeByCheat();
                   AddTubeByCheat();
                   game.frames->RunFrames(2);
                   Move(game, 0, 4);
                 },
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resume, AListThatStopsFittingResumesAfterItsLongestPrefixAndSaysSoOnce) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  PutBoard(game, 2, 3, "AB|A|B|C|C|");
  Move(game, 0, 2);
  const std::string board = Board(game);
  // an older file's list: its second step (C onto A) the rules refuse
  const std::string stored = R"({"level":12,"steps":[[0,2],[3,0],[3,4]]})";
  AppSettings::SetCurrentMoves(stored);
  LogLines log;
  Relaunch(game);
  EXPECT_EQ(Board(game), board) << "the moves before the misfit are kept";
  EXPECT_EQ(game.host->Aids().Steps().size(), 1U);
  ASSERT_EQ(log.lines.size(), 1U);
  EXPECT_NE(log.lines[0].find("level 12"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("[3,0]"), std::string::npos) << log.lines[0];
  EXPECT_EQ(AppSettings::CurrentMoves(), stored) << "left as it was until the next step";
}

TEST(Resume, TheExtraTubeButtonLooksAsItWasLeft) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  game.Click("add");
  game.frames->RunFrames(2);
  const Toggle* add = game.host->Interface().addButton;
  const bool on = add->IsOn();
  const bool interactable = add->Interactable();
  ASSERT_FALSE(interactable) << "taken";
  Relaunch(game);
  add = game.host->Interface().addButton;
  EXPECT_EQ(add->IsOn(), on) << "the + stays on the button";
  EXPECT_EQ(add->Interactable(), interactable);
}

// The undo floor, the hint and the stuck check see the board left as they saw it before the quit.
TEST(Resume, TheAidsJudgeTheBoardLeftAsBeforeTheQuit) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  auto hint = [&game] {
    const std::size_t before = game.Count("hint");
    game.Click("hint");
    for (int i = 0; i < 200 && game.Count("hint") == before; ++i) game.frames->Step();
    return game.Lines("hint").back();
  };
  PutBoard(game, 2, 3, "AB|A|B|C|C|");
  Move(game, 0, 2);  // a burst: the floor
  const nlohmann::json shown = hint();
  ASSERT_FALSE(shown["from"].is_null());
  Relaunch(game);
  EXPECT_EQ(game.host->Aids().UndoFloor(), 1U);
  EXPECT_FALSE(game.host->Aids().CanUndo());
  const nlohmann::json again = hint();
  EXPECT_EQ(again["from"], shown["from"]);
  EXPECT_EQ(again["to"], shown["to"]);

  PutBoard(game, 2, 2, "AB|BA");
  game.frames->RunFrames(3);
  ASSERT_EQ(game.Count("stuck", {{"reason", "no-moves"}}), 1U);
  Relaunch(game);
  game.frames->RunFrames(3);
  EXPECT_EQ(game.Count("stuck", {{"reason", "no-moves"}}), 2U) << "lost again, and said again";
}

// [SECTION] a board that is already won

struct WonCase {
  const char* name;
  friend void PrintTo(const WonCase& c, std::ostream* os) { *os << c.name; }
  void (*leave)(FlowGame&);  // ends with the board won and the game gone or restarted
};

class WonBoard : public ::testing::TestWithParam<WonCase> {};

TEST_P(WonBoard, GoesStraightToItsWinOnce) {
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  GetParam().leave(game);
  game.frames->RunFrames(2);
  EXPECT_EQ(game.Count("progression", {{"status", "Complete"}, {"name", "level_12"}}), 1U);
  EXPECT_EQ(game.Count("stuck"), 0U);
  game.Wait(1.2);
  ASSERT_TRUE(game.Has("next")) << "the congratulations";
  game.Click("next");
  EXPECT_EQ(AppSettings::LevelNumber(), 13);
  EXPECT_EQ(game.Count("progression", {{"status", "Complete"}, {"name", "level_12"}}), 1U);
}

INSTANTIATE_TEST_SUITE_P(Cases, WonBoard,
                         ::testing::Values(WonCase{"QuitDuringTheWinningMove",
                                                   [](FlowGame& game) {
                                                     PutBoard(game, 2, 2, "AB|A|B|");
                                                     Move(game, 0, 2);
                                                     game.Click("tube:0");
                                                     game.Click("tube:1");  // the win, in flight
                                                     ASSERT_GT(game.host->Selection().MovesInFlight(), 0);
                                                     game.Relaunch();
                                                   }},
                                           WonCase{"RestartOfAWonLayout",
                                                   [](FlowGame& game) { PutBoard(game, 2, 2, "AA|BB|"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] the saved layout

struct LayoutCase {
  const char* name;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
  void (*play)(FlowGame&);
  bool sameBoard;  // after a relaunch: the saved layout, else a fresh one
};

class SavedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SavedLayout, OutlastsAQuitUntilTheLevelIsWon) {
  const LayoutCase& c = GetParam();
  Random::Seed(3);
  FlowGame game(AtLevel(12));
  game.frames->RunFrames(2);
  const std::string layout = Board(game);
  c.play(game);
  game.trace.clear();
  Relaunch(game);
  EXPECT_EQ(Board(game) == layout, c.sameBoard);
  EXPECT_EQ(game.Count("prefs", {{"key", AppSettings::CURRENT_LEVEL_KEY}}), c.sameBoard ? 0U : 1U);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 12}}}}) > 0, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedLayout,
                         ::testing::Values(LayoutCase{"NoMoveMade", [](FlowGame&) {}, true},
                                           LayoutCase{"RestartedAfterAnExtraTube",
                                                      [](FlowGame& game) {
                                                        game.Click("add");
                                                        game.frames->RunFrames(2);
                                                        game.Click("replay");
                                                        game.frames->RunFrames(2);
                                                      },
                                                      true},
                                           LayoutCase{"WonAndLeftOnTheCongratulations",
                                                      [](FlowGame& game) {
                                                        game.Win();
                                                        game.Wait(1.2);
                                                      },
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials
