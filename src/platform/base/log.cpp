/*
 * Passes each message to one process-wide sink, or to standard error while that sink is empty, and
 * escapes outside text for log lines. Write holds the lock while the sink runs, so SetSink on
 * another thread waits for it.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <mutex>

namespace vials {

namespace {
// Lines may come from a worker thread (the app-services check); one line at a time, and a sink
// may itself log (recursive).
std::recursive_mutex& SinkMutex() {
  // Built on first use, so static initialisers elsewhere can already log.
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
  // A moved-from std::function has an unspecified state, so this assignment must follow.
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

std::string Log::Quoted(std::string_view text, std::size_t limit) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    // Unsigned, so bytes from 0x80 up give table indices 0 to 15: 0xE9 becomes \xe9.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += HEX[byte >> 4U];
      out += HEX[byte & 0xFU];
    }
  }
  // Text of exactly `limit` bytes counts as uncut.
  out += text.size() > limit ? "\"..." : "\"";
  return out;
}

}  // namespace vials
