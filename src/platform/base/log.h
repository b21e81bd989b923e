#pragma once
// The platform log: one line per message. By default lines go to standard error as
// "vials: warning: ..."; a test or the script runner installs a sink of its own. Safe to call
// from any thread: lines are written one at a time.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vials {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel level, const std::string& message)>;

  // Installs a sink (an empty one restores standard error); returns the one it replaces.
  static Sink SetSink(Sink sink);

  static void Info(const std::string& message) { Write(LogLevel::Info, message); }
  static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
  static void Error(const std::string& message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, const std::string& message);

  // Outside text for a log line: in double quotes, a quote, a backslash and every byte outside
  // printable ASCII escaped (\", \\, \xHH), cut with "..." after `limit` bytes of the text.
  static std::string Quoted(std::string_view text, std::size_t limit = 60);
};

}  // namespace vials
