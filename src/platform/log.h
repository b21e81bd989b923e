#pragma once
// The platform log: error and warning lines of the engine and the game (a routine that died of
// an exception, a damaged file). Standard error by default; tests and the script runner replace
// the sink to capture the lines.

#include <functional>
#include <string>

namespace vials {

// How serious a log line is.
enum class LogLevel { Info, Warning, Error };

// The log's entry points, for the engine and the game.
class Log {
 public:
  using Sink = std::function<void(LogLevel level, const std::string& message)>;

  static void Info(const std::string& message) { Write(LogLevel::Info, message); }
  static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
  static void Error(const std::string& message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, const std::string& message);

  // Replaces the sink; an empty sink restores standard error. Returns the previous one.
  static Sink SetSink(Sink sink);
};

}  // namespace vials
