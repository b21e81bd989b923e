// The game flow end to end, through `vials script`: levels 1, 2 and 3 won by clicks alone, the
// next button pressed after each, and what a later run on the same preference file finds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/level_solver.h"
#include "e2e/run_vials.h"

namespace vials::test {
namespace {

nlohmann::json LastLevel(const RunResult& run) {
  const auto levels = OfKind(run, "level");
  return levels.empty() ? nlohmann::json() : levels.back()["json"];
}

int CountWhere(const RunResult& run, const std::string& kind, const nlohmann::json& match) {
  int n = 0;
  for (const auto& line : OfKind(run, kind)) {
    bool all = true;
    for (auto it = match.begin(); it != match.end(); ++it) all = all && line.contains(it.key()) && line[it.key()] == it.value();
    n += all ? 1 : 0;
  }
  return n;
}

std::vector<int> StoredLevelNumbers(const RunResult& run) {
  std::vector<int> stored;
  for (const auto& line : OfKind(run, "prefs")) {
    if (line.value("key", "") == "LevelNumber") stored.push_back(line["value"].get<int>());
  }
  return stored;
}

// `options`: the game to play; `settle`: the seconds a move takes to land in it.
void WinLevelsOneToThree(const std::string& name, const std::string& options, const std::string& settle) {
  SCOPED_TRACE(name);
  const std::string dir = TempDir(name);
  const std::string prefs = dir + "/prefs.sqlite3";
  const std::string seed = " --seed 21" + options;

  // A seeded run repeats itself line for line, so each level is read by replaying the clicks that
  // reach it on a fresh store, then solved.
  std::string script = "frames 2\n";
  for (int level = 1; level <= 3; ++level) {
    const RunResult probe = RunVials("script -" + seed, script + "dump level\n");
    for (const auto& line : OfKind(probe, "error")) ADD_FAILURE() << line;
    ASSERT_EQ(probe.status, 0) << "level " << level;
    const nlohmann::json dumped = LastLevel(probe);
    ASSERT_TRUE(dumped.is_object()) << "level " << level;
    script += WinningClicks(dumped, settle);
  }
  script += "dump level\n";
  std::ofstream(dir + "/play.script") << script;  // to replay by hand when this test fails

  const RunResult play = RunVials("script -" + seed + " --prefs " + prefs, script);
  for (const auto& line : OfKind(play, "error")) ADD_FAILURE() << line;
  ASSERT_EQ(play.status, 0);
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const nlohmann::json params = {{"level", level}};
    EXPECT_EQ(CountWhere(play, "analytics", {{"name", "LevelStart"}, {"service", "platform"}, {"params", params}}), 1);
    EXPECT_EQ(CountWhere(play, "progression", {{"status", "Start"}, {"name", "level_" + std::to_string(level)}}), 1);
  }
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(CountWhere(play, "analytics", {{"name", "LevelCompleted"}, {"service", "platform"}, {"params", {{"level", level}}}}), 1);
    EXPECT_EQ(CountWhere(play, "progression", {{"status", "Complete"}, {"name", "level_" + std::to_string(level)}}), 1);
    EXPECT_EQ(CountWhere(play, "bus", {{"event", "LevelCompleteEvent"}, {"level", level + 1}}), 1);
  }
  EXPECT_EQ(StoredLevelNumbers(play), (std::vector<int>{2, 3, 4}));
  if (!options.empty()) {
    EXPECT_GT(CountWhere(play, "sound", {{"clip", "pour_start"}}), 0) << "the pours are heard";
    EXPECT_EQ(CountWhere(play, "sound", {{"clip", "pour_start"}}), CountWhere(play, "sound", {{"clip", "pour_end"}}));
  }
  // Each completion comes before the next number is stored: the order of the trace.
  int completed = 0;
  for (const auto& line : play.json) {
    if (line.value("kind", "") == "analytics" && line.value("name", "") == "LevelCompleted" && line.value("service", "") == "platform") {
      ++completed;
    }
    if (line.value("kind", "") == "prefs" && line.value("key", "") == "LevelNumber") {
      EXPECT_EQ(line["value"].get<int>(), completed + 1) << "stored only after the level it follows was won";
    }
  }
  EXPECT_EQ(ReadSolverLevel(LastLevel(play)).tubes.size(), 6U) << "level 4: four colours and two empty tubes";

  // Another run on the same file starts where the player left off.
  const RunResult again = RunVials("script -" + seed + " --prefs " + prefs, "frames 2\ndump prefs\n");
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(CountWhere(again, "analytics", {{"name", "LevelStart"}, {"service", "platform"}, {"params", {{"level", 4}}}}), 1);
  EXPECT_EQ(CountWhere(again, "analytics", {{"name", "LevelStart"}}), 2) << "one start, to both services";
  const auto dump = OfKind(again, "prefs-dump");
  ASSERT_EQ(dump.size(), 1U);
  EXPECT_EQ(dump[0]["values"]["LevelNumber"], 4);
}

TEST(FlowLevels, LevelsOneToThreeAreWonByClicksAndEachNextStoresTheFollowingNumber) {
  WinLevelsOneToThree("flow", "", "1.5");
}

// The liquid game through the same flow: the same analytics, progression and LevelNumber writes,
// with the pours heard in the trace.
TEST(FlowLevels, TheLiquidGameWinsLevelsOneToThreeByClicksWithTheSameFlow) {
  WinLevelsOneToThree("flow_liquid", " --variant liquid", "4");
}

TEST(FlowLevels, QuittingInTheCongratulationsOrMidFadeKeepsTheLevelAndTheSwitches) {
  const std::string dir = TempDir("quit");
  const std::string prefs = " --prefs " + dir + "/prefs.sqlite3";
  // The skip button is the developer's: the environment lets it into the scene.
  ::setenv("VIALS_DEVELOPER", "1", 1);
  const RunResult first =
      RunVials("script - --seed 3" + prefs,
               "frames 2\nclick menu\nclick menu.sound\nclick menu.vibration\nclick menu.close\nclick skip\nwait 1.3\n");
  const RunResult midFade = RunVials("script - --seed 3" + prefs, "frames 2\nclick menu\nwait 0.1\n");
  ::unsetenv("VIALS_DEVELOPER");
  for (const auto& line : OfKind(first, "error")) ADD_FAILURE() << line;
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(CountWhere(first, "analytics", {{"name", "LevelCompleted"}, {"service", "platform"}}), 1);
  EXPECT_EQ(CountWhere(first, "sound", {{"clip", "fireworks"}}), 1) << "quit with the dialog on screen";
  ASSERT_EQ(midFade.status, 0);
  EXPECT_EQ(CountWhere(midFade, "analytics", {{"name", "LevelStart"}, {"service", "platform"}, {"params", {{"level", 1}}}}), 1);

  const RunResult after = RunVials("script - --seed 3" + prefs, "frames 2\ndump prefs\n");
  ASSERT_EQ(after.status, 0);
  const auto dump = OfKind(after, "prefs-dump");
  ASSERT_EQ(dump.size(), 1U);
  EXPECT_FALSE(dump[0]["values"].contains("LevelNumber")) << "a won level advances only on next";
  EXPECT_EQ(dump[0]["values"]["SoundEnabled"], 0);
  EXPECT_EQ(dump[0]["values"]["VibrationEnabled"], 0);
}

TEST(FlowLevels, TheSkipTargetExistsOnlyWithTheDeveloperSetting) {
  const RunResult plain = RunVials("script -", "frames 1\nclick skip\n");
  EXPECT_EQ(plain.status, 2);
  const auto errors = OfKind(plain, "error");
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_NE(errors[0]["message"].get<std::string>().find("skip"), std::string::npos);
}

}  // namespace
}  // namespace vials::test
