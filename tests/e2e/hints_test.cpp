#include <gtest/gtest.h>

#include <string>

#include "render_output.h"
#include "e2e/run_vials.h"

namespace vials::test {
namespace {

// Half a tube's glass: a hint beside a tube stands at least this far from the tube's centre.
constexpr double HALF_GLASS = 0.6;

RunResult Play(const std::string& prefs, const std::string& script) {
  RunResult run = RunVials("script - --seed 5 --prefs " + prefs, script);
  EXPECT_EQ(run.status, 0);
  for (const auto& line : OfKind(run, "error")) ADD_FAILURE() << line;
  return run;
}

std::string HintName(const nlohmann::json& dump) { return dump["hint"].is_null() ? "" : dump["hint"].value("name", ""); }

// The hint points at tube `index` and stands beside it at its height, never over it: left of the
// first tube, right of the last.
void ExpectBeside(const nlohmann::json& dump, const std::string& name, std::size_t index) {
  SCOPED_TRACE(dump.dump());
  ASSERT_EQ(HintName(dump), name);
  EXPECT_TRUE(dump["layerActive"].get<bool>());
  EXPECT_EQ(dump["hint"].value("tube", -1), static_cast<int>(index));
  const auto& tubes = dump["tubes"];
  ASSERT_LT(index, tubes.size());
  const auto& hint = dump["hint"];
  const auto& tube = tubes[index];
  const double side = index + 1 == tubes.size() ? 1.0 : -1.0;
  EXPECT_GT((hint["x"].get<double>() - tube["x"].get<double>()) * side, HALF_GLASS);
  EXPECT_NEAR(hint["y"].get<double>(), tube["y"].get<double>(), 1e-3);
}

void ExpectNoHint(const nlohmann::json& dump) {
  EXPECT_TRUE(dump["hint"].is_null()) << dump;
  EXPECT_FALSE(dump["layerActive"].get<bool>()) << dump;
}

TEST(TutorialHints, LevelOneTapsThenPoursAndTheWinTakesTheHintAway) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 1);
  // Level 1: one ball in the first tube, three in the second; the one move wins.
  const RunResult run = Play(prefs,
                             "frames 3\ndump hint\n"
                             "screenshot " + testing::RenderOutput("hints_level1_tap.png") + "\n"
                             // the second tube, on and off: the tap hint waits for the first
                             "click tube:1\nframes 20\nclick tube:1\nframes 20\ndump hint\n"
                             "click tube:0\nframes 20\ndump hint\n"
                             "screenshot " + testing::RenderOutput("hints_level1_pour.png") + "\n"
                             "click tube:1\nwait 1.2\ndump hint\n");
  const auto dumps = OfKind(run, "hint");
  ASSERT_EQ(dumps.size(), 4U);
  ExpectBeside(dumps[0], "TapHint", 0);
  ExpectBeside(dumps[1], "TapHint", 0);
  ExpectBeside(dumps[2], "PourHint", 1);
  ExpectNoHint(dumps[3]);
  EXPECT_EQ(OfKind(run, "progression").back().value("status", ""), "Complete");
}

TEST(TutorialHints, RestartingLevelOneBringsTheTapHintBack) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 1);
  const RunResult run = Play(prefs, "frames 3\nclick tube:0\nframes 20\ndump hint\nclick replay\nframes 3\ndump hint\n"
                                    "click tube:0\nframes 20\ndump hint\n");
  const auto dumps = OfKind(run, "hint");
  ASSERT_EQ(dumps.size(), 3U);
  ExpectBeside(dumps[0], "PourHint", 1);
  ExpectBeside(dumps[1], "TapHint", 0);
  // The rebuilt first tube is waited for again.
  ExpectBeside(dumps[2], "PourHint", 1);
}

TEST(TutorialHints, LevelTwoShowsTheColourHintUntilItIsClosedAndAgainAfterARestart) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 2);
  const RunResult run = Play(prefs,
                             "frames 3\ndump hint\n"
                             "screenshot " + testing::RenderOutput("hints_level2_colour.png") + "\n"
                             "click hint.close\nframes 3\ndump hint\n"
                             // moves on the board bring nothing back
                             "click tube:0\nclick tube:1\nwait 1\ndump hint\n"
                             "click replay\nframes 3\ndump hint\n");
  const auto dumps = OfKind(run, "hint");
  ASSERT_EQ(dumps.size(), 4U);
  EXPECT_EQ(HintName(dumps[0]), "ColorHint");
  EXPECT_TRUE(dumps[0]["layerActive"].get<bool>());
  // Below the board: clear of every tube.
  for (const auto& tube : dumps[0]["tubes"]) EXPECT_LT(dumps[0]["hint"]["y"].get<double>(), tube["y"].get<double>());
  ExpectNoHint(dumps[1]);
  ExpectNoHint(dumps[2]);
  EXPECT_EQ(HintName(dumps[3]), "ColorHint");
}

// The pour hint then points at the full tube between the others, the one move that wins.
TEST(TutorialHints, AnExtraTubeMovesTheTapHintToTheNewFirstTube) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 1);
  const RunResult run = Play(prefs, "frames 3\nclick add\nframes 2\ndump hint\nclick tube:0\nframes 20\ndump hint\n");
  const auto dumps = OfKind(run, "hint");
  ASSERT_EQ(dumps.size(), 2U);
  EXPECT_EQ(dumps[0]["tubes"].size(), 3U);
  ExpectBeside(dumps[0], "TapHint", 0);
  ASSERT_EQ(HintName(dumps[1]), "PourHint");
  EXPECT_EQ(dumps[1]["hint"].value("tube", -1), 1);
}

// The full tube tapped first: the pour hint points at the other tube, left of it; after that
// pour, with nothing lifted, the tap hint again, on a tube that can move.
TEST(TutorialHints, TheFullTubeTappedFirstGetsThePourHintAtTheOtherTube) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 1);
  const RunResult run = Play(prefs, "frames 3\nclick tube:1\nframes 20\ndump hint\n"
                                    "click tube:0\nwait 1\ndump hint\nclick tube:0\nframes 20\ndump hint\n");
  const auto dumps = OfKind(run, "hint");
  ASSERT_EQ(dumps.size(), 3U);
  ExpectBeside(dumps[0], "PourHint", 0);
  ExpectBeside(dumps[1], "TapHint", 0);
  ExpectBeside(dumps[2], "PourHint", 1);
}

TEST(TutorialHints, LaterLevelsShowNone) {
  const std::string prefs = PrefsAtLevel(TempDir("hints"), 3);
  const auto dumps = OfKind(Play(prefs, "frames 3\ndump hint\n"), "hint");
  ASSERT_EQ(dumps.size(), 1U);
  ExpectNoHint(dumps[0]);
}

}  // namespace
}  // namespace vials::test
