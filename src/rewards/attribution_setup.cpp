/*
 * Start configures and launches the attribution service with this component as its listener; the
 * four callbacks pass their text unchanged to that service's log under fixed tags.
 */
#include "rewards/attribution_setup.h"

#include "platform/services/runtime_platform.h"
#include "rewards/platform_config.h"

namespace vials {

void AttributionSetup::Start() {
  // Read before the service is touched, so a missing entry throws with nothing initialised.
  const PlatformConfig config = ProjectConfig::Get();
  AttributionService& attribution = AnalyticsServices::Current().Attribution();
  // Debug mode is chosen ahead of Initialize and Start, so both already run under it.
  attribution.SetIsDebug(RunningInEditor());
  attribution.Initialize(config.AttributionDevKey(), config.AttributionAppId(), this);
  attribution.Start();
}

void AttributionSetup::OnConversionDataSuccess(const std::string& conversionData) {
  AnalyticsServices::Current().Attribution().LogMessage("onConversionDataSuccess", conversionData);
}

void AttributionSetup::OnConversionDataFail(const std::string& error) {
  AnalyticsServices::Current().Attribution().LogMessage("onConversionDataFail", error);
}

void AttributionSetup::OnAppOpenAttribution(const std::string& attributionData) {
  AnalyticsServices::Current().Attribution().LogMessage("onAppOpenAttribution", attributionData);
}

void AttributionSetup::OnAppOpenAttributionFailure(const std::string& error) {
  AnalyticsServices::Current().Attribution().LogMessage("onAppOpenAttributionFailure", error);
}

}  // namespace vials
