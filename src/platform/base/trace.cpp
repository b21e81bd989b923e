/*
 * Holds one observer in a function-local static and calls it synchronously from Emit; while it is
 * empty, Emit does nothing and Enabled is false.
 */
#include "platform/base/trace.h"

namespace vials {

namespace {
Trace::Observer& CurrentObserver() {
  static Trace::Observer observer;
  return observer;
}
}  // namespace

void Trace::SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

bool Trace::Enabled() { return static_cast<bool>(CurrentObserver()); }

void Trace::Emit(const std::string& kind, nlohmann::json fields) {
  if (auto& observer = CurrentObserver()) observer(kind, fields);
}

}  // namespace vials
