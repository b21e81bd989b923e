#pragma once
// The headless script format: one command a line, `#` starts a comment.
//
//   frames N | wait S | click T | tap T | press T | release T | type T TEXT | dump level
//   dump prefs | dump hint | dump layout | dump pour | screenshot FILE
//
// `tap` is the click of random play: a target that is not there (a dialog's button while no
// dialog is open) or has no hit area on screen prints a `miss` line instead of failing.
//
// Parsing checks every line before anything runs, so a bad line fails the script at once
// with the line's number. A line holding a NUL byte fails whole; its message shows the line
// with each NUL as \0.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vials {

struct ScriptCommand {
  enum class Kind { Frames, Wait, Click, Tap, Press, Release, Type, DumpLevel, DumpPrefs, DumpHint, DumpLayout, DumpPour, Screenshot };
  Kind kind;
  int line = 0;        // 1-based line of the script
  int frames = 0;      // Frames
  double seconds = 0;  // Wait
  std::string target;  // Click, Tap, Press, Release, Type
  std::string text;    // Type: the text; Screenshot: the file
};

// A script line that cannot run; what() is the message, Line() the 1-based line.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& message, int line) : std::runtime_error(message), m_line(line) {}
  int Line() const { return m_line; }

 private:
  int m_line;
};

std::vector<ScriptCommand> ParseScript(std::string_view text);

}  // namespace vials
