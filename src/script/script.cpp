/*
 * Turns script text into a list of commands, or throws ScriptError at the first bad line.
 * ParseScript walks the text line by line: it rejects NUL bytes, cuts the comment, trims, splits
 * off the command word and checks the remainder by that word's own rules. Commands are returned
 * only once the whole text has passed, so a caller never receives part of a script.
 */
#include "script/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace vials {

namespace {

constexpr int MAX_FRAMES = 10'000'000;
constexpr double MAX_SECONDS = 100'000;

// Carriage returns count as blanks, so scripts with CRLF line ends parse the same. Text that is
// all blanks gives an empty string.
std::string Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r");
  return std::string(s.substr(begin, end - begin + 1));
}

// Splits off the first word; `rest` keeps everything after the following blanks.
std::string FirstWord(const std::string& s, std::string& rest) {
  // Inner blanks of the remainder survive: "type name a  b" gives "type" and "name a  b".
  const auto space = s.find_first_of(" \t");
  if (space == std::string::npos) {
    rest.clear();
    return s;
  }
  rest = Trim(std::string_view(s).substr(space));
  return s.substr(0, space);
}

// The line as text that C strings carry whole: each NUL written \0, each backslash \\.
std::string ShowNuls(std::string_view s) {
  std::string shown;
  for (const char c : s) {
    if (c == '\0') {
      shown += "\\0";
    } else if (c == '\\') {
      // Doubling backslashes keeps a typed \0 (shown as \\0) distinct from a real NUL (shown as
      // \0).
      shown += "\\\\";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  std::size_t start = 0;
  // The bound includes text.size(), so an empty text or one ending in a newline yields a last
  // empty line, which the loop skips.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // Advanced before any check, so the `continue` for blank lines cannot repeat the same line.
    start = end + 1;
    // Blank and comment lines count too, which keeps reported numbers equal to those in an editor.
    ++lineNumber;
    // A NUL is no text a script can mean: the line fails as a whole, comment and all. Messages
    // travel as C strings (what()), so the NUL is shown, never kept.
    if (raw.find('\0') != std::string_view::npos) {
      throw ScriptError("a script line cannot hold a NUL byte (shown as \\0): \"" + ShowNuls(Trim(raw)) + "\"",
                        lineNumber);
    }

    // A `#` cuts the line wherever it stands, so neither typed text nor a file name can contain
    // one.
    if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    std::string line = Trim(raw);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }

    std::string rest;
    const std::string word = FirstWord(line, rest);
    ScriptCommand command{};
    command.line = lineNumber;
    auto fail = [&](const std::string& message) { throw ScriptError(message, lineNumber); };
    // Shared by the commands that name an object. The target is a single word; only `type` may
    // have more after it, and that text may be empty.
    auto needTarget = [&](ScriptCommand::Kind kind) {
      if (rest.empty()) fail("`" + word + "` needs a target");
      command.kind = kind;
      std::string after;
      command.target = FirstWord(rest, after);
      if (kind == ScriptCommand::Kind::Type) {
        command.text = after;
      } else if (!after.empty()) {
        fail("`" + word + "` takes one target, got extra \"" + after + "\"");
      }
    };

    if (word == "frames") {
      int n = 0;
      auto [ptr, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
      // The pointer test rejects trailing characters: "5x" parses as 5 but stops before the x. A
      // number too large for int sets the error code, and "-1" parses but fails the range test.
      if (rest.empty() || error != std::errc() || ptr != rest.data() + rest.size() || n < 0 || n > MAX_FRAMES) {
        fail("`frames` needs a whole number from 0 to " + std::to_string(MAX_FRAMES) + ", got \"" + rest + "\"");
      }
      command.kind = ScriptCommand::Kind::Frames;
      command.frames = n;
    } else if (word == "wait") {
      double s = 0;
      std::istringstream in(rest);
      in >> s;
      // Reading "1.5" reaches the end of the stream, while "1.5s" stops at the s without
      // end-of-file and is rejected.
      if (rest.empty() || in.fail() || !in.eof() || !std::isfinite(s) || s < 0 || s > MAX_SECONDS) {
        // The cast makes the message say 100000 rather than 100000.000000.
        fail("`wait` needs a number of seconds from 0 to " + std::to_string(static_cast<int>(MAX_SECONDS)) +
             ", got \"" + rest + "\"");
      }
      command.kind = ScriptCommand::Kind::Wait;
      command.seconds = s;
    } else if (word == "click") {
      needTarget(ScriptCommand::Kind::Click);
    } else if (word == "tap") {
      needTarget(ScriptCommand::Kind::Tap);
    } else if (word == "press") {
      needTarget(ScriptCommand::Kind::Press);
    } else if (word == "release") {
      needTarget(ScriptCommand::Kind::Release);
    } else if (word == "type") {
      needTarget(ScriptCommand::Kind::Type);
    } else if (word == "dump") {
      // The whole remainder is compared, so "dump level now" fails just as a bare "dump" does.
      if (rest == "level") {
        command.kind = ScriptCommand::Kind::DumpLevel;
      } else if (rest == "prefs") {
        command.kind = ScriptCommand::Kind::DumpPrefs;
      } else if (rest == "hint") {
        command.kind = ScriptCommand::Kind::DumpHint;
      } else if (rest == "layout") {
        command.kind = ScriptCommand::Kind::DumpLayout;
      } else if (rest == "pour") {
        command.kind = ScriptCommand::Kind::DumpPour;
      } else {
        fail("`dump` takes level, prefs, hint, layout or pour, got \"" + rest + "\"");
      }
    } else if (word == "screenshot") {
      if (rest.empty()) fail("`screenshot` needs a file name");
      command.kind = ScriptCommand::Kind::Screenshot;
      // Takes everything left on the line, so a file name may contain blanks.
      command.text = rest;
    } else {
      fail("unknown command \"" + word + "\"");
    }
    commands.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return commands;
}

}  // namespace vials
