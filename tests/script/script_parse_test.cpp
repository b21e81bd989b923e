/*
 * Checks that ParseScript turns a text of one command per line into a list of commands, and that a
 * bad line raises a ScriptError carrying its line number and a message. One test walks through a
 * valid script, a table of bad lines covers the refusals, and a last test covers NUL bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/script.h"

namespace vials {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const auto commands = ParseScript(
      "# a demo\n"
      "frames 3\n"
      "\n"
      "wait 0.5   # half a second\n"
      "click tube:2\n"
      "tap next\n"
      "press Canvas/Menu\n"
      "release Canvas/Menu\n"
      "type cheat.level 42 and more\n"
      "dump level\n"
      "dump prefs\n"
      "dump hint\n"
      "dump layout\n"
      "dump pour\n"
      "screenshot /tmp/a b.png\r\n");
  ASSERT_EQ(commands.size(), 13U);
  EXPECT_EQ(commands[0].kind, Kind::Frames);
  EXPECT_EQ(commands[0].frames, 3);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(commands[1].seconds, 0.5);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_EQ(commands[2].target, "tube:2");
  EXPECT_EQ(commands[3].kind, Kind::Tap);
  EXPECT_EQ(commands[3].target, "next");
  EXPECT_EQ(commands[4].kind, Kind::Press);
  EXPECT_EQ(commands[5].kind, Kind::Release);
  EXPECT_EQ(commands[6].kind, Kind::Type);
  EXPECT_EQ(commands[6].target, "cheat.level");
  // Only the first word after `type` is the target; the rest of the line is the text, with its
  // inner spaces kept.
  EXPECT_EQ(commands[6].text, "42 and more");
  EXPECT_EQ(commands[7].kind, Kind::DumpLevel);
  EXPECT_EQ(commands[8].kind, Kind::DumpPrefs);
  EXPECT_EQ(commands[9].kind, Kind::DumpHint);
  EXPECT_EQ(commands[10].kind, Kind::DumpLayout);
  EXPECT_EQ(commands[11].kind, Kind::DumpPour);
  EXPECT_EQ(commands[12].kind, Kind::Screenshot);
  // The file name may hold spaces, and the carriage return of a CRLF line ending is not part of
  // it.
  EXPECT_EQ(commands[12].text, "/tmp/a b.png");
}

struct BadLine {
  const char* name;
  const char* script;
  int line;
  // A part of the expected message, not the whole: it is looked up with find.
  const char* message;
  friend void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }
};

class ScriptParseError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseError, NamesTheLineAndWhatIsWrong) {
  try {
    ParseScript(GetParam().script);
    FAIL() << "accepted";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.Line(), GetParam().line);
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

// The numeric cases cover more than missing words: 99999999999 does not fit a 32-bit int, "nan" is
// text that C's own number parsing would accept, and "1s" has a valid number with something left
// over. In "tap  # nothing" the comment must not be taken for a target. A leading newline or a
// good first line moves the expected line to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseError,
    ::testing::Values(BadLine{"unknown", "frames 1\njump 3\n", 2, "unknown command \"jump\""},
                      BadLine{"frames_missing", "frames\n", 1, "`frames` needs a whole number"},
                      BadLine{"frames_negative", "frames -1", 1, "`frames` needs a whole number"},
                      BadLine{"frames_text", "frames many", 1, "got \"many\""},
                      BadLine{"frames_huge", "frames 99999999999", 1, "`frames` needs"},
                      BadLine{"wait_nan", "\nwait nan", 2, "`wait` needs"},
                      BadLine{"wait_trailing", "wait 1s", 1, "`wait` needs"},
                      BadLine{"click_missing", "click", 1, "`click` needs a target"},
                      BadLine{"click_two", "click a b", 1, "takes one target"},
                      BadLine{"tap_missing", "tap  # nothing", 1, "`tap` needs a target"},
                      BadLine{"dump_what", "dump tubes", 1, "`dump` takes level, prefs, hint, layout or pour"},
                      BadLine{"screenshot_missing", "screenshot   # none", 1, "needs a file name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A NUL byte anywhere in a line fails it, and the message shows the whole line with each NUL
// written as \0, so nothing that reads the message as C text stops at it.
TEST(ScriptParse, ALineWithANulByteFailsShowingTheWholeLine) {
  using namespace std::string_literals;
  // The scripts are std::string values made with the s suffix, which keeps the literal's full
  // length; a plain C string would end at the first NUL. The fourth case has its NUL inside a
  // comment, so comments are not exempt. In the last one the single backslash is expected back
  // doubled, which keeps a written backslash distinct from the \0 that stands for a NUL.
  const struct {
    std::string script;
    int line;
    std::string shown;
  } cases[] = {
      {"frames 1\nclick tube:0\0tube:1\n"s, 2, "\"click tube:0\\0tube:1\""},
      {"\0frames 1"s, 1, "\"\\0frames 1\""},
      {"frames 1\0 2\n"s, 1, "\"frames 1\\0 2\""},
      {"wait 1 # a\0b\n"s, 1, "\"wait 1 # a\\0b\""},
      {"type cheat.input a\\b\0\0c\n"s, 1, "\"type cheat.input a\\\\b\\0\\0c\""},
  };
  for (const auto& c : cases) {
    try {
      ParseScript(c.script);
      ADD_FAILURE() << "accepted line " << c.line;
    } catch (const ScriptError& error) {
      // Copying from what() stops at a raw NUL, so if the message held one, the search for the
      // whole shown line below would fail.
      const std::string message = error.what();
      EXPECT_EQ(error.Line(), c.line) << message;
      EXPECT_NE(message.find(c.shown), std::string::npos) << message;
      EXPECT_NE(message.find("NUL"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace vials
