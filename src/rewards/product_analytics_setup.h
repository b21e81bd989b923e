#pragma once
// ProductAnalyticsSetup: before the first frame, starts the product analytics service with its own
// logging and its automatic session events, keyed from the running platform's configuration
// entry. Inside the editor (RunningInEditor) it does nothing, so a developer's sessions are not
// counted. A platform without a configuration entry fails Start with the configuration error.

#include "platform/scene/component.h"

namespace vials {

class ProductAnalyticsSetup : public Component {
 protected:
  void Start() override;
};

}  // namespace vials
