#pragma once
// AttributionSetup: before the first frame, starts the install-attribution service with the key
// and id of the running platform's configuration entry, in debug mode only inside the editor.
// It receives the service's conversion-data callbacks and only logs them, through that service's
// own log, as "<tag>: <text received>". A platform without a configuration entry fails Start
// with the configuration error.

#include <string>

#include "platform/services/analytics_services.h"
#include "platform/scene/component.h"

namespace vials {

class AttributionSetup : public Component, public ConversionDataListener {
 public:
  void OnConversionDataSuccess(const std::string& conversionData) override;
  void OnConversionDataFail(const std::string& error) override;
  void OnAppOpenAttribution(const std::string& attributionData) override;
  void OnAppOpenAttributionFailure(const std::string& error) override;

 protected:
  void Start() override;
};

}  // namespace vials
