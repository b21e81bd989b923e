#pragma once
// EventLogger: the one seam through which the game reports to analytics. A custom event (a name
// and a dictionary of parameters) goes to the platform's own analytics service and then to the
// product analytics service; a progression call (a status and a name) goes to the
// game-progression service. Results are ignored: reporting never fails visibly.
//
// Each delivery is offered to the trace: "analytics" lines (service, name, params) and
// "progression" lines (status, name). AnalyticsServices::Install (analytics_services.h) routes
// the deliveries to the services; with none installed, the trace is the only destination.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vials {

enum class ProgressionStatus { Start, Complete };

// "Start", "Complete"
const char* ProgressionStatusName(ProgressionStatus status);

class EventLogger {
 public:
  // The services a custom event goes to, in this order.
  static constexpr const char* PLATFORM_SERVICE = "platform";
  static constexpr const char* PRODUCT_SERVICE = "product";

  // Receives every delivery; a sink that throws is logged and the event goes on to the next.
  struct Sinks {
    std::function<void(const std::string& service, const std::string& name, const nlohmann::json& params)> event;
    std::function<void(ProgressionStatus status, const std::string& name)> progression;
  };

  // `params` is an object of parameter names to values of any JSON type.
  static void SendEvent(const std::string& name, const nlohmann::json& params);
  static void SendEvent(const std::string& name) { SendEvent(name, nlohmann::json::object()); }
  static void SendProgressionEvent(ProgressionStatus status, const std::string& name);

  // Replaces the sinks (empty: trace only); returns the previous ones.
  static Sinks SetSinks(Sinks sinks);
};

}  // namespace vials
