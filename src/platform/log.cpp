/*
 * Sends each log line to the installed sink, or to standard error with a level prefix when the
 * sink is empty.
 */
#include "platform/log.h"

#include <cstdio>

namespace vials {

namespace {
// The static is built on first use, so logging works even during static initialization.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::Write(LogLevel level, const std::string& message) {
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "vials: %s%s\n", Prefix(level), message.c_str());
}

}  // namespace vials
