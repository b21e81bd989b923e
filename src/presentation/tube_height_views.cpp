#include "presentation/tube_height_views.h"

#include <algorithm>

namespace vials {

void TubeHeightView::OnSetup(float height) {
  const float glass = m_additionalHeight + height;
  if (Node* root = m_root.Get()) {
    const Vector3 p = root->LocalPosition();
    root->SetLocalPosition({p.x, glass / 2.0F, p.z});
  }
  // The pivot stands AdditionalHeight above the glass's top.
  if (Node* top = m_topPivot.Get()) {
    const Vector3 p = top->LocalPosition();
    top->SetLocalPosition({p.x, m_additionalHeight + glass, p.z});
  }
  if (SpriteRenderer* renderer = m_renderer.Get()) renderer->SetSize({renderer->Size().x, m_spriteSizeScale * glass});
  if (CapsuleCollider* collider = m_collider.Get()) {
    // The glass's own extent, grown upwards only: the foot stays where the glass stands.
    const float reach = std::max(0.0F, m_tapReachAbove);
    collider->SetHeight(m_spriteSizeScale * (glass + reach));
    const Vector3 c = collider->Center();
    collider->SetCenter({c.x, m_spriteSizeScale * reach * 0.5F, c.z});
  }
}

void TubeHeightViewLiquid::OnSetup(float height) {
  TubeHeightView::OnSetup(height);
  Node* mask = m_mask.Get();
  if (mask == nullptr) return;
  if (Node* root = Root().Get()) mask->SetLocalPosition(root->LocalPosition());
  // The mask covers the slots only, not the extra glass above them.
  const Vector3 scale = mask->LocalScale();
  mask->SetLocalScale({scale.x, height, scale.z});
}

}  // namespace vials
