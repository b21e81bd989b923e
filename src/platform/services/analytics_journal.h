#pragma once
// AnalyticsJournal: one analytics service's local record, a file of JSON lines that only ever
// grows. Each line is opened, appended and closed, so a crash loses at most the line being
// written and another copy of the game appending at the same time interleaves whole lines.
// Folders are created as needed. A write that fails is reported once in the log (once for all the
// journals that share a report flag) and never stops the game; later lines are tried again.
// Safe to use from any thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace vials {

class AnalyticsJournal {
 public:
  using ReportFlag = std::shared_ptr<std::atomic<bool>>;

  // An empty path writes nothing (scripts and tests: the trace is the only record).
  explicit AnalyticsJournal(std::filesystem::path path = {}, ReportFlag failureReported = {})
      : m_path(std::move(path)),
        m_failureReported(failureReported ? std::move(failureReported) : std::make_shared<std::atomic<bool>>(false)) {}

  const std::filesystem::path& Path() const { return m_path; }
  bool Enabled() const { return !m_path.empty(); }

  // Appends `line` with its "time" first (milliseconds since the epoch; now, unless the line
  // has one). True when written.
  bool Append(const nlohmann::json& line);

  // Whether the file holds at least one line.
  bool HasLines() const;

  static std::int64_t NowMilliseconds();

 private:
  const std::filesystem::path m_path;
  mutable std::mutex m_mutex;  // one append at a time from this process
  const ReportFlag m_failureReported;
};

}  // namespace vials
