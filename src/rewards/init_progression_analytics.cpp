/*
 * Awake makes one call, to the progression service's Initialize, keeping no state.
 */
#include "rewards/init_progression_analytics.h"

#include "platform/services/analytics_services.h"

namespace vials {

void InitProgressionAnalytics::Awake() { AnalyticsServices::Current().Progression().Initialize(); }

}  // namespace vials
