#include "platform/base/log.h"

#include <cstdio>
#include <mutex>

namespace vials {

namespace {
// Lines may come from a worker thread (the app-services check); one line at a time, and a sink
// may itself log (recursive).
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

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
  const std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::Write(LogLevel level, const std::string& message) {
  const std::lock_guard lock(SinkMutex());
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "vials: %s%s\n", Prefix(level), message.c_str());
}

}  // namespace vials
