// Resume across a killed game, end to end: `vials script` makes a few moves on a preference
// file and is killed (SIGKILL) without a chance to tidy up; the next start shows the same board
// of the same level, and winning it from there goes on as usual.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/level_solver.h"
#include "e2e/run_vials.h"
#include "shell_command.h"

namespace vials::test {
namespace {

std::string Clicks(const std::vector<std::pair<int, int>>& moves, std::size_t count) {
  std::string script;
  for (std::size_t i = 0; i < count && i < moves.size(); ++i) {
    script += "click tube:" + std::to_string(moves[i].first) + "\nclick tube:" + std::to_string(moves[i].second) +
              "\nwait 1\n";
  }
  return script;
}

nlohmann::json LastLevel(const std::vector<nlohmann::json>& lines) {
  nlohmann::json level;
  for (const auto& line : lines) {
    if (line.value("kind", "") == "level") level = line["json"];
  }
  return level;
}

TEST(Resume, AKilledGameComesBackWithTheSameBoardAndIsWonAsUsual) {
  const std::string dir = TempDir("resume");
  constexpr std::size_t K = 4;
  // The level as this seed deals it, on a file of its own.
  const RunResult probe = RunVials("script - --seed 4 --prefs " + PrefsAtLevel(TempDir("probe"), 5), "frames 2\ndump level\n");
  ASSERT_EQ(probe.status, 0);
  const auto solution = Solve(ReadSolverLevel(LastLevel(probe.json)));
  ASSERT_TRUE(solution && solution->size() > K);

  // K moves, the board dumped, then a run far longer than the test: it ends only by the kill.
  const std::string prefs = PrefsAtLevel(dir, 5);
  std::ofstream(dir + "/moves.script") << "frames 2\n" << Clicks(*solution, K) << "dump level\nframes 10000000\n";
  const std::string out = dir + "/out.jsonl";
  const CommandResult killed = ReadCommand(
      std::string(VIALS_BINARY) + " script '" + dir + "/moves.script' --seed 4 --prefs '" + prefs + "' > '" + out +
      "' 2>/dev/null & pid=$!; for i in $(seq 1200); do grep -q '\"kind\":\"level\"' '" + out +
      "' && break; sleep 0.05; done; kill -9 $pid; wait $pid; echo $?");
  EXPECT_EQ(killed.output, "137\n") << "killed by SIGKILL";
  std::vector<nlohmann::json> lines;
  std::ifstream file(out);
  int writes = 0;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(nlohmann::json::parse(line));
    writes += lines.back().value("key", "") == "CurrentMoves" ? 1 : 0;
  }
  EXPECT_EQ(writes, static_cast<int>(K)) << "one write a move";
  const nlohmann::json before = LastLevel(lines);
  ASSERT_TRUE(before.is_object());

  const RunResult again = RunVials("script - --prefs '" + prefs + "'", "frames 2\ndump level\n");
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(LastLevel(again.json), before) << "the same board";
  int started = 0;
  for (const auto& line : OfKind(again, "analytics")) started += line["name"] == "LevelStart" && line["params"]["level"] == 5;
  EXPECT_GT(started, 0) << "the same level number";

  // The rest of the solution wins it, and the next level follows as always.
  std::vector<std::pair<int, int>> rest(solution->begin() + K, solution->end());
  const RunResult won = RunVials("script - --prefs '" + prefs + "'",
                                 "frames 2\n" + Clicks(rest, rest.size()) + "wait 1.2\nclick next\nwait 0.5\ndump prefs\n");
  ASSERT_EQ(won.status, 0);
  const auto dumps = OfKind(won, "prefs-dump");
  ASSERT_FALSE(dumps.empty());
  EXPECT_EQ(dumps.back()["values"]["LevelNumber"], 6);
  EXPECT_FALSE(dumps.back()["values"].contains("CurrentMoves")) << "the next level starts with nothing stored";
}

}  // namespace
}  // namespace vials::test
