/*
 * Turns a JSON object into one text line with its time in front and appends it to the journal's
 * file. The text is built before the mutex is taken, so only the file work is serialised. The I/O
 * helper hands back a reason as text, and the shared flag lets just the first failure reach the
 * log.
 */
#include "platform/services/analytics_journal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/base/log.h"

namespace vials {

namespace {

// Writes the whole line with one call, so concurrent appenders never split it. Empty on
// success, else the reason.
std::string AppendLine(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return "cannot create " + path.parent_path().string() + ": " + error.message();
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved before fclose, which may overwrite errno, so that a failed write reports its own reason.
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return std::strerror(writeErrno);
  if (!closed) return std::strerror(errno);
  return {};
}

}  // namespace

std::int64_t AnalyticsJournal::NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool AnalyticsJournal::Append(const nlohmann::json& line) {
  if (!Enabled()) return false;
  const nlohmann::json time = line.contains("time") ? line["time"] : nlohmann::json(NowMilliseconds());
  nlohmann::json rest = line.is_object() ? line : nlohmann::json::object();
  rest.erase("time");
  // Invalid UTF-8 in a name must not lose the line: replace it.
  const std::string fields = rest.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The library dumps keys in sorted order, so the time is spliced in by hand. substr(1) drops the
  // opening brace of `fields`: {"name":"x"} at time 5 becomes {"time":5,"name":"x"}.
  const std::string text = "{\"time\":" + time.dump() + (rest.empty() ? "}" : "," + fields.substr(1)) + "\n";

  const std::lock_guard lock(m_mutex);
  const std::string problem = AppendLine(m_path, text);
  if (problem.empty()) return true;
  if (!m_failureReported->exchange(true)) {
    Log::Warning("analytics: cannot write " + m_path.string() + " (" + problem +
                 "); analytics that cannot be written go to the trace only");
  }
  return false;
}

bool AnalyticsJournal::HasLines() const {
  if (!Enabled()) return false;
  const std::lock_guard lock(m_mutex);
  std::error_code error;
  // For a missing file file_size returns the largest value, which is above 0, so the error test
  // decides.
  return std::filesystem::file_size(m_path, error) > 0 && !error;
}

}  // namespace vials
