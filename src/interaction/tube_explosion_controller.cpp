/*
 * Spawns a burst at a node's world position, then plays the sound and the haptic, skipping each
 * part whose reference is unset.
 */
#include "interaction/tube_explosion_controller.h"

#include "platform/base/errors.h"

namespace vials {

void TubeExplosionController::SetupExplosion(const Color& color, const Node* root) {
  if (root == nullptr) throw ArgumentNullError("root");
  ExplosionColorController* burst = nullptr;
  if (m_explosionTemplate) {
    // Only the position comes from root, so a tilted tube still gets an unrotated burst.
    burst = GetScene().Instantiate(m_explosionTemplate, root->WorldPosition(), Quaternion::Identity());
    burst->GetNode().SetLocalScale({m_scale, m_scale, m_scale});
    burst->SetColor(color);
  }
  if (SoundEffects* effects = m_audioEffectsController.Get()) effects->PlayTubeFilledEffect();
  if (TubeFilledFeedback* feedback = m_vibrationController.Get()) feedback->OnTubeFilledVibration();
  if (burst != nullptr) burst->Object().Destroy(m_lifetime);
}

}  // namespace vials
