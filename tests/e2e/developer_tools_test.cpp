// The developer's tools through `vials script`, on each variant: the cheat panel's gesture, a
// level chosen, the completion cheat, and the promo layout's pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/run_vials.h"
#include "shell_command.h"

namespace vials::test {
namespace {

namespace fs = std::filesystem;

// Seven taps on the strip, then the hold area held for two frames and let go.
std::string Gesture() {
  std::string script = "frames 3\n";
  for (int i = 0; i < 7; ++i) script += "click cheat.activate\n";
  // The returned script ends in a newline, so callers append their next command directly.
  return script + "press cheat.hold:0\nframes 1\nrelease cheat.hold:0\n";
}

// The trace lines that tell what the game reported: analytics and progression, without frames.
std::vector<nlohmann::json> Reports(const RunResult& run) {
  std::vector<nlohmann::json> reports;
  // Each line is taken by value because the frame is erased from it below; the run keeps its own
  // lines whole for later IndexOf calls.
  for (nlohmann::json line : run.json) {
    const std::string kind = line.value("kind", "");
    if (kind != "analytics" && kind != "progression") continue;
    // Two runs can reach the same report on different frames, so leaving the number in would make
    // equal reports compare unequal.
    line.erase("frame");
    reports.push_back(line);
  }
  return reports;
}

// Where a line of `kind` whose fields include `match` stands in the trace; -1 when absent.
int IndexOf(const RunResult& run, const std::string& kind, const nlohmann::json& match) {
  for (std::size_t i = 0; i < run.json.size(); ++i) {
    const nlohmann::json& line = run.json[i];
    if (line.value("kind", "") != kind) continue;
    bool all = true;
    // Only the fields named in `match` count at the top level, but each value is compared whole:
    // params {"level": 12} does not match params that hold a further field. The contains test must
    // come first, since reading an absent key of a const object is undefined.
    for (auto it = match.begin(); it != match.end(); ++it) all = all && line.contains(it.key()) && line[it.key()] == it.value();
    if (all) return static_cast<int>(i);
  }
  return -1;
}

// The parameter is the variant name, which Script puts on every command line together with a fixed
// seed, so two runs within one test can be compared.
class DeveloperToolsScript : public ::testing::TestWithParam<std::string> {
 protected:
  RunResult Script(const std::string& script, const std::string& extra = "") {
    RunResult run = RunVials("script - --seed 4 --variant " + GetParam() + " " + extra, script);
    EXPECT_EQ(run.status, 0);
    // Errors are recorded without stopping, so the caller still gets the run and its own checks
    // add to the report.
    for (const auto& line : OfKind(run, "error")) ADD_FAILURE() << line;
    return run;
  }
};

TEST_P(DeveloperToolsScript, ALevelTypedIntoThePanelIsStoredAndStarted) {
  const RunResult run = Script(Gesture() + "type cheat.input  12 \nclick cheat.validate\nframes 2\n");
  const int opened = IndexOf(run, "bus", {{"event", "ActivateCheatPanelEvent"}});
  const int selected = IndexOf(run, "bus", {{"event", "SelectLevelEvent"}, {"level", 12}});
  const int stored = IndexOf(run, "prefs", {{"key", "LevelNumber"}, {"value", 12}});
  const int started = IndexOf(run, "analytics", {{"name", "LevelStart"}, {"params", {{"level", 12}}}});
  const int progression = IndexOf(run, "progression", {{"name", "level_12"}, {"status", "Start"}});
  // Only this check needs a floor of zero: an absent later line gives -1, which already fails the
  // strict comparisons. The two start reports must both follow the stored level, in either order.
  EXPECT_GE(opened, 0);
  EXPECT_GT(selected, opened);
  EXPECT_GT(stored, selected);
  EXPECT_GT(started, stored);
  EXPECT_GT(progression, stored);
}

TEST_P(DeveloperToolsScript, TheCompletionCheatWinsTheLevelAsAPlayersWinDoes) {
  const RunResult cheat = Script(Gesture() + "type cheat.input win\nclick cheat.validate\nwait 1.5\nclick next\nframes 2\n");
  EXPECT_GE(IndexOf(cheat, "bus", {{"event", "SkipLevelEvent"}}), 0);
  EXPECT_GE(IndexOf(cheat, "bus", {{"event", "LevelCompleteEvent"}, {"level", 2}}), 0);
  // level 1 won by its one move
  const RunResult played = Script("frames 3\nclick tube:0\nclick tube:1\nwait 4\nclick next\nframes 2\n");
  // Contents and order must both agree. Two empty lists would also be equal, so the LevelCompleted
  // check below proves that there was something to compare.
  EXPECT_EQ(Reports(cheat), Reports(played));
  EXPECT_GE(IndexOf(cheat, "analytics", {{"name", "LevelCompleted"}, {"params", {{"level", 1}}}}), 0);
}

TEST_P(DeveloperToolsScript, TheExtraTubeCheatAddsATubeAsOftenAsAsked) {
  const std::string more = "type cheat.input tube\nclick cheat.validate\nframes 2\n";
  // The second round repeats only the hold, without the seven taps.
  const RunResult run = Script(Gesture() + more + "press cheat.hold:0\nrelease cheat.hold:0\n" + more + "dump level\n");
  int granted = 0;
  for (const auto& line : OfKind(run, "bus")) granted += line.value("event", "") == "AdsRewarEarnedEvent" ? 1 : 0;
  EXPECT_EQ(granted, 2);
  const auto levels = OfKind(run, "level");
  ASSERT_EQ(levels.size(), 1U);
  EXPECT_EQ(levels[0]["json"]["m_tubes"].size(), 4U) << "level 1's two tubes and two more";
}

TEST_P(DeveloperToolsScript, ThePromoButtonWritesOnePictureAnEffectASecondLaterAtTheFramesSize) {
  const std::string dir = TempDir("promo");
  const std::string shots = dir + "/shots";
  // The run ends 0.9 seconds after the click, so even the folder must not exist yet. Script still
  // checks the exit status and errors.
  Script("frames 3\nclick promo\nwait 0.9\n", "--promo --size 540x960 --screenshots " + shots);
  EXPECT_FALSE(fs::exists(shots)) << "nothing before the second is up";
  const RunResult later = Script("frames 3\nclick promo\nwait 1.1\nframes 30\nclick promo\nwait 1.1\n",
                                 "--promo --size 540x960 --screenshots " + shots);
  // two crackers, two pictures a click; each name taken once
  const auto written = OfKind(later, "screenshot");
  ASSERT_EQ(written.size(), 4U);
  // Both pictures of the first click fall in the same second, so the second one takes the suffix
  // -2; the next click falls in a later second and starts again without a suffix.
  EXPECT_EQ(written[0]["path"], shots + "/promo_screenshot_2000-01-01_00-00-01.png");
  EXPECT_EQ(written[1]["path"], shots + "/promo_screenshot_2000-01-01_00-00-01-2.png");
  EXPECT_EQ(written[2]["path"], shots + "/promo_screenshot_2000-01-01_00-00-02.png");
  for (const auto& line : written) {
    std::ifstream png(line["path"].get<std::string>(), std::ios::binary);
    // A PNG opens with an 8-byte signature, then the header chunk's length and type, 4 bytes each,
    // so the width stands at byte 16 and the height at byte 20. A file shorter than 24 bytes fails
    // the read and the assertion after it.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(png) << line;
    // PNG numbers are stored high byte first: 540 is 00 00 02 1C, which gives 2 * 256 + 28. The
    // bytes are unsigned so that values above 127 do not turn negative.
    const auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
  }
  // the layout has no other controls
  const RunResult controls = RunVials("script - --promo --variant " + GetParam(), "frames 2\nclick menu\n");
  // Clicking a control that is not there ends the script with status 2, which is why this run
  // bypasses Script and its demand for 0.
  EXPECT_EQ(controls.status, 2);
}

TEST_P(DeveloperToolsScript, APlayerWhoNeverMakesTheGestureGetsNoToolFile) {
  const std::string dir = TempDir("no_tools");
  const RunResult run = RunVials("script - --seed 4 --variant " + GetParam(),
                                 "frames 3\nclick tube:0\nclick tube:1\nwait 4\nclick next\nframes 2\n"
                                 "click menu\nwait 0.5\nclick menu.close\nwait 1\n",
                                 dir);
  EXPECT_EQ(run.status, 0);
  // Any file at all left in the folder fails this, whatever its name.
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(IndexOf(run, "bus", {{"event", "ActivateCheatPanelEvent"}}), -1);
}

// Six copies started together on one folder, each seeded alike, so all twelve pictures are
// named after the same second: every one is kept under a name of its own.
TEST(PromoPictures, CopiesStartedTogetherOnOneFolderKeepEveryPicture) {
  constexpr int COPIES = 6;
  const std::string dir = TempDir("copies");
  const std::string shots = dir + "/shots";
  const std::string script = dir + "/promo.script";
  std::ofstream(script) << "frames 3\nclick promo\nwait 1.1\n";
  // Standard error is folded into the output so that the search for "no screenshot" below covers
  // both streams.
  const std::string command = std::string(VIALS_BINARY) + " script " + script +
                              " --seed 4 --promo --size 270x480 --screenshots " + shots + " 2>&1";
  // Sized before the threads start: each thread writes through a reference to its own element, so
  // the vector must not grow and no lock is needed.
  std::vector<CommandResult> runs(COPIES);
  std::latch start(COPIES);
  std::vector<std::thread> copies;
  for (CommandResult& run : runs) {
    copies.emplace_back([&] {
      // The last of the six threads to arrive releases them all, which makes the copies compete
      // for the same names.
      start.arrive_and_wait();
      run = ReadCommand(command);
    });
  }
  // The results may be read only after every thread has finished writing its own.
  for (std::thread& copy : copies) copy.join();

  // A multiset keeps repeats, so a name reported by two copies shows up in the count; a plain set
  // would hide it.
  std::multiset<std::string> told;
  for (const CommandResult& run : runs) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("no screenshot"), std::string::npos) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      // With exceptions off, a line that is not JSON gives a discarded value, which is_object then
      // rejects.
      const auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_object() && parsed.value("kind", "") == "screenshot") told.insert(parsed["path"].get<std::string>());
    }
  }
  std::set<std::string> expected;
  // Six copies with two pictures each make twelve names: the first has no suffix, the rest run
  // from -2 to -12 without a gap.
  for (int n = 1; n <= 2 * COPIES; ++n) {
    expected.insert(shots + "/promo_screenshot_2000-01-01_00-00-01" + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
  }
  EXPECT_EQ(std::set<std::string>(told.begin(), told.end()), expected);
  EXPECT_EQ(told.size(), expected.size()) << "no name told twice";
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(shots)) files.insert(entry.path().string());
  // The folder must hold exactly the reported pictures, so a lost picture or a leftover file fails
  // here.
  EXPECT_EQ(files, expected);
}

INSTANTIATE_TEST_SUITE_P(Variants, DeveloperToolsScript, ::testing::Values("balls", "liquid"));

}  // namespace
}  // namespace vials::test
