#pragma once
// InitProgressionAnalytics: initialises the game-progression analytics service when it is created,
// so that progressions sent from the first frame on are recorded.

#include "platform/scene/component.h"

namespace vials {

class InitProgressionAnalytics : public Component {
 protected:
  void Awake() override;
};

}  // namespace vials
