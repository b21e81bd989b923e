#include <gtest/gtest.h>

#include <string>

#include "render_output.h"
#include "e2e/run_vials.h"

namespace vials::test {
namespace {

RunResult Play(const std::string& prefs, const std::string& script) {
  RunResult run = RunVials("script - --seed 9 --prefs " + prefs, script);
  EXPECT_EQ(run.status, 0);
  for (const auto& line : OfKind(run, "error")) ADD_FAILURE() << line;
  return run;
}

int BusCount(const RunResult& run, const std::string& event, int rewardType) {
  int n = 0;
  for (const auto& line : OfKind(run, "bus")) {
    n += line.value("event", "") == event && line.value("rewardType", -1) == rewardType ? 1 : 0;
  }
  return n;
}

std::vector<nlohmann::json> PrefWrites(const RunResult& run, const std::string& key) {
  std::vector<nlohmann::json> writes;
  for (const auto& line : OfKind(run, "prefs")) {
    if (line.value("key", "") == key) writes.push_back(line);
  }
  return writes;
}

TEST(AddTubeReward, OneTapAddsOneEmptyTubeUntilTheLevelIsRestarted) {
  const std::string prefs = PrefsAtLevel(TempDir("add"), 3);
  const RunResult run = Play(prefs,
                             "frames 3\ndump level\n"
                             "click add\nframes 2\ndump level\ndump hint\n"
                             // used: the toggle takes no second tap
                             "click add\nframes 2\ndump level\n"
                             "click replay\nframes 2\ndump level\ndump hint\n"
                             "click add\nframes 2\ndump level\n");
  const auto levels = OfKind(run, "level");
  ASSERT_EQ(levels.size(), 5U);
  const auto& start = levels[0]["json"];
  const std::size_t count = start["m_tubes"].size();
  const auto& added = levels[1]["json"];
  ASSERT_EQ(added["m_tubes"].size(), count + 1);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(added["m_tubes"][i], start["m_tubes"][i]);
  EXPECT_TRUE(added["m_tubes"].back()["m_segments"].empty());
  EXPECT_EQ(added["m_tubes"].back()["m_segmentTargetCount"], start["m_tubeSegmentsCount"]);
  // the board rebuilt with a view for it
  const auto hints = OfKind(run, "hint");
  ASSERT_EQ(hints.size(), 2U);
  EXPECT_EQ(hints[0]["tubes"].size(), count + 1);

  EXPECT_EQ(levels[2]["json"], added);
  // the restart brings the level back as it began, and the toggle back into play
  EXPECT_EQ(levels[3]["json"], start);
  EXPECT_EQ(hints[1]["tubes"].size(), count);
  EXPECT_EQ(levels[4]["json"]["m_tubes"].size(), count + 1);

  EXPECT_EQ(BusCount(run, "RewardedAdsRequest", 0), 2);
  EXPECT_EQ(BusCount(run, "AdsRewarEarnedEvent", 0), 2);
  // each grant is felt as one selection haptic, in the frame of its tap
  const int grantFrame = OfKind(run, "bus").front()["frame"];
  int selections = 0;
  for (const auto& line : OfKind(run, "haptic")) {
    selections += line["frame"] == grantFrame && line.value("type", "") == "selection" ? 1 : 0;
  }
  EXPECT_EQ(selections, 1);
}

TEST(AddTubeReward, TakenWhileTheWinningMoveIsInFlightTheLevelIsStillWon) {
  const std::string prefs = PrefsAtLevel(TempDir("add"), 1);
  // Level 1 is won by its one move; the extra tube comes while the ball is in the air.
  const RunResult run = Play(prefs, "frames 3\nclick tube:0\nclick tube:1\nclick add\nwait 2.5\nclick next\nframes 2\n");
  EXPECT_EQ(BusCount(run, "AdsRewarEarnedEvent", 0), 1);
  int completed = 0;
  for (const auto& line : OfKind(run, "progression")) completed += line.value("status", "") == "Complete" ? 1 : 0;
  EXPECT_EQ(completed, 1);
  int stored = 0;
  for (const auto& line : PrefWrites(run, "LevelNumber")) stored += line["value"] == 2 ? 1 : 0;
  EXPECT_EQ(stored, 1);
}

TEST(BackgroundsCollection, ALockedThemeIsUnlockedStoredAndAppliedInOneTapAndStaysAfterARestart) {
  const std::string prefs = PrefsAtLevel(TempDir("themes"), 3);
  // Entry 3 is the fourth theme, Night, locked on a first run.
  const RunResult first = Play(prefs,
                               "frames 3\ndump level\nclick menu\nframes 20\nclick menu.background\nframes 20\n"
                               "screenshot " + testing::RenderOutput("backgrounds_locked.png") + "\n"
                               "click backgrounds.item:3\nframes 20\n"
                               "screenshot " + testing::RenderOutput("backgrounds_unlocked.png") + "\n"
                               "dump level\n"
                               // still open: its close answers, and brings the settings menu back
                               "click backgrounds.close\nframes 20\nclick menu.close\nframes 20\n");
  EXPECT_EQ(BusCount(first, "RewardedAdsRequest", 2), 1);
  EXPECT_EQ(BusCount(first, "AdsRewarEarnedEvent", 2), 1);
  const auto unlocks = PrefWrites(first, "Theme_3");
  ASSERT_EQ(unlocks.size(), 1U);
  const auto names = PrefWrites(first, "CurrentThemeName");
  ASSERT_EQ(names.size(), 2U);  // the start, then the tap
  EXPECT_EQ(names[1]["value"], "Night");
  EXPECT_EQ(names[1]["frame"], unlocks[0]["frame"]);
  // a theme reward adds no tube
  const auto levels = OfKind(first, "level");
  ASSERT_EQ(levels.size(), 2U);
  EXPECT_EQ(levels[0]["json"], levels[1]["json"]);

  // The next start: Night is current, and a tap on it asks for no reward.
  const RunResult second = Play(prefs,
                                "frames 3\nclick menu\nframes 20\nclick menu.background\nframes 20\n"
                                "click backgrounds.item:3\nframes 3\ndump prefs\n");
  const auto restored = PrefWrites(second, "CurrentThemeName");
  ASSERT_FALSE(restored.empty());
  EXPECT_EQ(restored.front()["value"], "Night");
  EXPECT_EQ(restored.front()["frame"], 1);
  EXPECT_EQ(BusCount(second, "RewardedAdsRequest", 2), 0);
  const auto dumps = OfKind(second, "prefs-dump");
  ASSERT_EQ(dumps.size(), 1U);
  EXPECT_EQ(dumps[0]["values"]["Theme_3"], 1);
  EXPECT_EQ(dumps[0]["values"]["CurrentThemeName"], "Night");
}

}  // namespace
}  // namespace vials::test
