#pragma once
// The trace: every analytics event, progression call, preference write, bus event, sound call
// and haptic request is offered to one observer (the script runner prints them as JSON lines).
// With no observer, emitting costs one check.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vials {

class Trace {
 public:
  // Receives the kind ("sound", "prefs", ...) and the line's fields.
  using Observer = std::function<void(const std::string& kind, const nlohmann::json& fields)>;

  static void SetObserver(Observer observer);
  static bool Enabled();
  static void Emit(const std::string& kind, nlohmann::json fields);
};

}  // namespace vials
