/*
 * Runs the game's script mode as a separate process and judges it by its exit status and the JSON
 * lines it prints. RunVials takes the arguments, the text for standard input and, in the demo
 * test, a working folder; OfKind then picks out the lines of one kind. Good scripts must end with
 * status 0, even when a tap finds no target. Bad scripts and bad arguments must end with status 2.
 * Counts are asserted before a line is indexed, because a failed ASSERT leaves the test before it
 * can read past the end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

TEST(ScriptDemo, PrintsTheTraceAndWritesTheScreenshot) {
  const std::string dir = TempDir("demo");
  const std::string script = std::string(VIALS_SOURCE_DIR) + "/tests/e2e/demo.script";
  // The script names a relative file: it runs in the temporary folder.
  const RunResult result = RunVials("script " + script + " --demo --seed 3 --size 540x960", "", dir);
  ASSERT_EQ(result.status, 0);
  for (const auto& line : result.json) {
    EXPECT_TRUE(line.contains("frame")) << line;
    EXPECT_TRUE(line.contains("kind")) << line;
  }
  const auto shots = OfKind(result, "screenshot");
  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(shots[0]["frame"], 25);  // 10 frames, then 0.25 s at 60 frames a second
  const auto dumps = OfKind(result, "prefs-dump");
  ASSERT_EQ(dumps.size(), 1U);
  EXPECT_TRUE(dumps[0]["values"].empty()) << "a script runs on a fresh store";

  // Cairo returns a surface object even when the file is missing or unreadable, so the status has
  // to be checked, not the pointer.
  cairo_surface_t* image = cairo_image_surface_create_from_png((dir + "/demo.png").c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 540);
  EXPECT_EQ(cairo_image_surface_get_height(image), 960);
  cairo_surface_destroy(image);
}

struct BadScript {
  const char* name;
  const char* script;
  int line;
  const char* message;
  // GoogleTest finds this by argument lookup and prints the case's name for the parameter instead
  // of its raw bytes.
  friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, PrintOneErrorLineNamingTheLineAndExitWithStatusTwo) {
  const RunResult result = RunVials("script - --seed 1", GetParam().script);
  EXPECT_EQ(result.status, 2);
  const auto errors = OfKind(result, "error");
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0]["line"], GetParam().line);
  EXPECT_NE(errors[0]["message"].get<std::string>().find(GetParam().message), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadScript{"unknown_command", "frames 1\nfly away\n", 2, "unknown command"},
                      BadScript{"missing_argument", "frames\n", 1, "needs a whole number"},
                      BadScript{"unknown_target", "frames 2\nclick Nowhere/Button\n", 2, "unknown target"},
                      BadScript{"unwritable_screenshot", "screenshot /proc/no/such/dir/x.png\n", 1,
                                "cannot write"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptErrors, ALineWithANulByteIsOneErrorShowingTheWholeLine) {
  using namespace std::string_literals;
  // The s suffix keeps the literal's full length; as a plain C string it would end at "click
  // tube:0".
  const RunResult result = RunVials("script - --seed 1", "frames 2\nclick tube:0\0tube:1\nframes 1\n"s);
  EXPECT_EQ(result.status, 2);
  const auto errors = OfKind(result, "error");
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_EQ(errors[0]["line"], 2);
  // The escaped backslash means the message must show the NUL as two visible characters, a
  // backslash and a zero.
  EXPECT_NE(errors[0]["message"].get<std::string>().find("\"click tube:0\\0tube:1\""), std::string::npos) << errors[0];
}

TEST(ScriptTap, ATargetThatIsNotThereIsAMissAndTheScriptGoesOnOneFrameLater) {
  // No congratulations are open at the start and level 1 has no tenth tube; the menu button is
  // there, and the menu it opens has its close button (no third miss).
  const RunResult result = RunVials("script - --seed 1", "frames 2\ntap next\ntap tube:9\ntap menu\nframes 30\ntap menu.close\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_TRUE(OfKind(result, "error").empty());
  const auto misses = OfKind(result, "miss");
  ASSERT_EQ(misses.size(), 2U);
  EXPECT_EQ(misses[0]["target"], "next");
  EXPECT_EQ(misses[0]["frame"], 2);
  EXPECT_EQ(misses[1]["target"], "tube:9");
  EXPECT_EQ(misses[1]["frame"], 3);  // a miss takes its frame as a click does
}

TEST(ScriptCommandLine, BadArgumentsGiveOneLineAndStatusTwo) {
  // In turn: no script, a missing file, a zero frame rate, a size without a height. The last two
  // get a valid script, so the option alone accounts for the status.
  EXPECT_EQ(RunVials("script").status, 2);
  EXPECT_EQ(RunVials("script /no/such/file.script").status, 2);
  EXPECT_EQ(RunVials("script - --fps 0", "frames 1\n").status, 2);
  EXPECT_EQ(RunVials("script - --size 10", "frames 1\n").status, 2);
}

}  // namespace
}  // namespace vials::test
