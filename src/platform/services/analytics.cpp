/*
 * Passes each event to the trace first and then to a replaceable sink, if one is set. A custom
 * event makes this round once per service, a progression event just once. The sinks live in one
 * function-local static that SetSinks swaps, and a standard exception from a sink ends as a log
 * warning.
 */
#include "platform/services/analytics.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/base/trace.h"

namespace vials {

namespace {

EventLogger::Sinks& CurrentSinks() {
  static EventLogger::Sinks sinks;
  return sinks;
}

// Reporting must not break the game: a failing sink is logged and skipped.
template <typename F>
void Deliver(const char* what, F&& deliver) {
  try {
    deliver();
  } catch (const std::exception& error) {
    Log::Warning(std::string("analytics ") + what + " failed: " + error.what());
  }
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  return status == ProgressionStatus::Start ? "Start" : "Complete";
}

void EventLogger::SendEvent(const std::string& name, const nlohmann::json& params) {
  // Params that are not an object, such as null or an array, go out as an empty object.
  const nlohmann::json data = params.is_object() ? params : nlohmann::json::object();
  for (const char* service : {PLATFORM_SERVICE, PRODUCT_SERVICE}) {
    Trace::Emit("analytics", {{"service", service}, {"name", name}, {"params", data}});
    if (const auto& sink = CurrentSinks().event) Deliver("event", [&] { sink(service, name, data); });
  }
}

void EventLogger::SendProgressionEvent(ProgressionStatus status, const std::string& name) {
  Trace::Emit("progression", {{"status", ProgressionStatusName(status)}, {"name", name}});
  if (const auto& sink = CurrentSinks().progression) Deliver("progression", [&] { sink(status, name); });
}

EventLogger::Sinks EventLogger::SetSinks(Sinks sinks) {
  Sinks previous = std::move(CurrentSinks());
  CurrentSinks() = std::move(sinks);
  return previous;
}

}  // namespace vials
