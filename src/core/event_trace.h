#pragma once
// Raising a bus record and offering it to the trace as a "bus" line ({"event": name, fields}),
// so scripts and tests see the moments the game announces. The line comes before the raise, so
// it precedes whatever the handlers cause.

#include <nlohmann/json.hpp>

#include "core/event_bus.h"
#include "core/events.h"
#include "platform/base/trace.h"

namespace vials {

inline nlohmann::json BusTraceFields(const ActivateCheatPanelEvent&) { return {{"event", "ActivateCheatPanelEvent"}}; }
inline nlohmann::json BusTraceFields(const SelectLevelEvent& e) { return {{"event", "SelectLevelEvent"}, {"level", e.Level()}}; }
inline nlohmann::json BusTraceFields(const SkipLevelEvent&) { return {{"event", "SkipLevelEvent"}}; }
inline nlohmann::json BusTraceFields(const LevelCompleteEvent& e) {
  return {{"event", "LevelCompleteEvent"}, {"level", e.Level()}};
}
inline nlohmann::json BusTraceFields(const LevelRestartAdsEvent&) { return {{"event", "LevelRestartAdsEvent"}}; }
inline nlohmann::json BusTraceFields(const RewardedAdsRequest& e) {
  return {{"event", "RewardedAdsRequest"}, {"rewardType", static_cast<int>(e.RewardType())}, {"hasData", e.RewardData() != nullptr}};
}
inline nlohmann::json BusTraceFields(const AdsRewarEarnedEvent& e) {
  return {{"event", "AdsRewarEarnedEvent"}, {"rewardType", static_cast<int>(e.RewardType())}, {"hasData", e.RewardData() != nullptr}};
}

template <typename T>
void RaiseTraced(T& record) {
  if (Trace::Enabled()) Trace::Emit("bus", BusTraceFields(record));
  EventBus<T>::Raise(record);
}

}  // namespace vials
