#include <gtest/gtest.h>

#include <string>

#include "e2e/level_solver.h"
#include "e2e/run_vials.h"

namespace vials::test {
namespace {

nlohmann::json DumpedLevel(const RunResult& run) {
  const auto levels = OfKind(run, "level");
  return levels.empty() ? nlohmann::json() : levels.back()["json"];
}

int Count(const RunResult& run, const std::string& kind, const std::string& field, const std::string& value) {
  int n = 0;
  for (const auto& line : OfKind(run, kind)) n += line.value(field, "") == value ? 1 : 0;
  return n;
}

TEST(SolveLevel, LevelThreeIsWonThroughClicksAloneAndTheNextLevelStarts) {
  const std::string dir = TempDir("solve");
  const std::string prefs = PrefsAtLevel(dir, 3);
  const std::string args = "script - --seed 11 --prefs " + prefs;

  // The same seed and start give the same level: read it, then play it.
  const RunResult first = RunVials(args, "frames 2\ndump level\n");
  ASSERT_EQ(first.status, 0);
  const nlohmann::json level = DumpedLevel(first);
  ASSERT_TRUE(level.is_object());
  const SolverLevel puzzle = ReadSolverLevel(level);
  const auto solution = Solve(puzzle);
  ASSERT_TRUE(solution) << level;

  std::string script = "frames 2\n";
  for (auto [from, to] : *solution) {
    script += "click tube:" + std::to_string(from) + "\nclick tube:" + std::to_string(to) + "\nwait 0.8\n";
  }
  // The congratulations come a second after the win; only their next button goes on.
  script += "dump level\nwait 1.5\nclick next\nwait 1\ndump level\n";
  const RunResult play = RunVials(args, script);
  ASSERT_EQ(play.status, 0);
  for (const auto& line : OfKind(play, "error")) ADD_FAILURE() << line;

  // every tube of the won level filled, one burst sound each
  const auto levels = OfKind(play, "level");
  ASSERT_EQ(levels.size(), 2U);
  const SolverLevel won = ReadSolverLevel(levels[0]["json"]);
  int full = 0;
  for (std::size_t i = 0; i < won.tubes.size(); ++i) {
    if (static_cast<int>(won.tubes[i].size()) == won.capacity[i]) ++full;
  }
  EXPECT_EQ(full, puzzle.target);
  EXPECT_EQ(Count(play, "sound", "clip", "tube_filled"), puzzle.target);

  // won once: the next number stored once, and level 4 started
  int stored = 0;
  for (const auto& line : OfKind(play, "prefs")) {
    if (line.value("key", "") == "LevelNumber") {
      ++stored;
      EXPECT_EQ(line["value"], 4);
    }
  }
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(Count(play, "progression", "name", "level_4"), 1);
  const SolverLevel next = ReadSolverLevel(levels[1]["json"]);
  EXPECT_NE(levels[1]["json"], levels[0]["json"]);
  EXPECT_EQ(next.tubes.size(), 6U);  // level 4: four colours and two empty tubes
}

}  // namespace
}  // namespace vials::test
