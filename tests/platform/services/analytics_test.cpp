// EventLogger: every event reaches both services in order, the trace sees each delivery, and a
// failing sink never stops the game.

#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

TEST(EventLogger, DeliversEventsToBothServicesAndProgressionsToTheirOwn) {
  std::vector<std::string> seen;
  // SetSinks hands back the sinks it replaces. They are kept because these lambdas refer to a
  // local vector and must not stay installed after the test.
  EventLogger::Sinks previous = EventLogger::SetSinks(
      {[&](const std::string& service, const std::string& name, const nlohmann::json& params) {
         seen.push_back(service + " " + name + " " + params.dump());
       },
       [&](ProgressionStatus status, const std::string& name) { seen.push_back(std::string(ProgressionStatusName(status)) + " " + name); }});
  // A single event makes two calls to the first sink, "platform" and then "product"; the service
  // name is the only difference.
  EventLogger::SendEvent("LevelCompleted", {{"level", 7}});
  EventLogger::SendEvent("Plain");
  EventLogger::SendProgressionEvent(ProgressionStatus::Complete, "level_7");
  // Restored before the comparison, so the old sinks are back whatever it finds.
  EventLogger::SetSinks(std::move(previous));
  EXPECT_EQ(seen, (std::vector<std::string>{"platform LevelCompleted {\"level\":7}", "product LevelCompleted {\"level\":7}",
                                            "platform Plain {}", "product Plain {}", "Complete level_7"}));
}

TEST(EventLogger, AFailingSinkIsLoggedAndTheOtherServiceStillGetsTheEvent) {
  std::vector<std::string> warnings;
  std::vector<std::string> traced;
  Log::Sink previousLog = Log::SetSink([&](LogLevel, const std::string& message) { warnings.push_back(message); });
  Trace::SetObserver([&](const std::string& kind, const nlohmann::json& fields) { traced.push_back(kind + fields.dump()); });
  int calls = 0;
  // The same function stands for both services, so it throws on each delivery. The progression
  // sink stays empty because no progression is sent.
  EventLogger::Sinks previous = EventLogger::SetSinks({[&](const std::string&, const std::string&, const nlohmann::json&) {
                                                         ++calls;
                                                         throw std::runtime_error("offline");
                                                       },
                                                       nullptr});
  EXPECT_NO_THROW(EventLogger::SendEvent("LevelStart", {{"level", 1}}));
  EventLogger::SetSinks(std::move(previous));
  // Observer and log sink write to locals too, so both are taken out before the test returns.
  Trace::SetObserver(nullptr);
  Log::SetSink(std::move(previousLog));
  // One event, two calls: the first exception must not cut off the second service.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(warnings.size(), 2U);
  // A delivery is traced even when its sink throws.
  EXPECT_EQ(traced.size(), 2U);
}

}  // namespace
}  // namespace vials
