/*
 * Sets the node's world rotation back to identity on every update.
 */
#include "widgets/fixed_global_rotation.h"

namespace vials {

void FixedGlobalRotation::Update() {
  if (Node* node = m_transform.Get()) node->SetWorldRotation(Quaternion::Identity());
}

}  // namespace vials
