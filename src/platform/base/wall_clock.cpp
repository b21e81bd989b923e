/*
 * Answers from the installed source if there is one, otherwise breaks the system time into local
 * fields.
 */
#include "platform/base/wall_clock.h"

#include <ctime>
#include <utility>

namespace vials {

namespace {

WallClock::Source& InstalledSource() {
  static WallClock::Source source;
  return source;
}

}  // namespace

LocalDateTime WallClock::Now() {
  if (const Source& source = InstalledSource()) return source();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion yields the struct's defaults, 2000-01-01 00:00:00.
  if (localtime_r(&now, &local) == nullptr) return {};
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void WallClock::SetSource(Source source) { InstalledSource() = std::move(source); }

}  // namespace vials
