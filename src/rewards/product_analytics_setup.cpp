/*
 * Start turns on logging and session tracking, then initialises the service with its key.
 */
#include "rewards/product_analytics_setup.h"

#include "platform/services/analytics_services.h"
#include "platform/services/runtime_platform.h"
#include "rewards/platform_config.h"

namespace vials {

void ProductAnalyticsSetup::Start() {
  // Returns before the configuration is read, so an editor run needs no entry for its platform.
  if (RunningInEditor()) return;
  const PlatformConfig config = ProjectConfig::Get();
  ProductAnalytics& product = AnalyticsServices::Current().Product();
  product.SetLogging(true);
  product.SetTrackSessionEvents(true);
  product.Initialize(config.ProductAnalyticsApiKey());
}

}  // namespace vials
