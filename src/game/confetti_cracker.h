#pragma once
// ConfettiCracker: aims the cracker's particle systems along the way its node faces. The flow
// turns each cracker by Euler angles so that its forward axis (local +z) points up and inwards;
// the particles fly in the plane of the screen, so their direction is that axis seen from the
// camera. Aimed before the first frame, when the turn has been made and no particle has flown.

#include <vector>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/particle_system.h"

namespace vials {

class ConfettiCracker : public Component {
 public:
  std::vector<Ref<ParticleSystem>>& Systems() { return m_systems; }

  // Degrees in the screen plane (0: right, 90: up) of the node's forward axis.
  float AimDegrees() const;

 protected:
  void Start() override;

 private:
  std::vector<Ref<ParticleSystem>> m_systems;
};

}  // namespace vials
