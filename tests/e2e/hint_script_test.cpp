// The hint through `vials script`, as a player who only ever follows it: each run replays the
// moves so far (a seeded script repeats itself), clicks the hint and reads the move from its
// trace line; the moves, played in a last run, win the level and the next one follows.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

TEST(HintScript, FollowingTheHintAgainAndAgainWinsTheLevelInBothGames) {
  for (const auto& [options, settle] : {std::pair{std::string(), std::string("1")},
                                        std::pair{std::string(" --variant liquid"), std::string("2.5")}}) {
    SCOPED_TRACE(options);
    const std::string args = "script - --seed 8" + options + " --prefs ";
    std::string played = "frames 2\n";
    bool won = false;
    for (int move = 0; move < 60 && !won; ++move) {
      const RunResult run = RunVials(args + PrefsAtLevel(TempDir("hint" + std::to_string(move)), 3),
                                     played + "click hint\nframes 3\n");
      ASSERT_EQ(run.status, 0);
      for (const auto& line : OfKind(run, "analytics")) won = won || line["name"] == "LevelCompleted";
      if (won) break;
      const auto hints = OfKind(run, "hint");
      ASSERT_FALSE(hints.empty()) << "no hint after " << move << " moves";
      ASSERT_FALSE(hints.back()["from"].is_null());
      EXPECT_TRUE(OfKind(run, "stuck").empty());
      played += "click tube:" + hints.back()["from"].dump() + "\nclick tube:" + hints.back()["to"].dump() + "\nwait " +
                settle + "\n";
    }
    ASSERT_TRUE(won) << "the hints did not lead to a win";
    const RunResult last = RunVials(args + PrefsAtLevel(TempDir("last"), 3), played + "wait 1.2\nclick next\nwait 0.5\n");
    int next = 0;
    for (const auto& line : OfKind(last, "prefs")) next += line["key"] == "LevelNumber" && line["value"] == 4;
    EXPECT_EQ(next, 1);
  }
}

}  // namespace
}  // namespace vials::test
