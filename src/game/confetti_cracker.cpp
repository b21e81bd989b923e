/*
 * Turns the way a node faces into one angle on the screen and gives it to the listed particle
 * systems at start, skipping those that are gone.
 */
#include "game/confetti_cracker.h"

#include <cmath>
#include <numbers>

#include "platform/scene/node.h"

namespace vials {

float ConfettiCracker::AimDegrees() const {
  const Vector3 forward = GetNode().WorldRotation() * Vector3{0.0F, 0.0F, 1.0F};
  if (std::fabs(forward.x) < 1e-6F && std::fabs(forward.y) < 1e-6F) return 90.0F;  // facing the camera: up
  // Equal parts left and up give 135 degrees.
  return std::atan2(forward.y, forward.x) * 180.0F / std::numbers::pi_v<float>;
}

void ConfettiCracker::Start() {
  const float aim = AimDegrees();
  for (const Ref<ParticleSystem>& system : m_systems) {
    if (ParticleSystem* particles = system.Get()) particles->Main().directionDegrees = aim;
  }
}

}  // namespace vials
