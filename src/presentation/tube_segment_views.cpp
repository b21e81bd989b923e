/*
 * Colours a slot from its model or directly, through one path: the variant's own picture first,
 * then the symbol if there is one.
 */
#include "presentation/tube_segment_views.h"

#include <algorithm>

#include "platform/base/errors.h"

namespace vials {

void TubeSegmentViewBase::Setup(const TubeSegmentModel* model) {
  if (model == nullptr) throw ArgumentNullError("model");
  SetColor(model->Color());
}

void TubeSegmentViewBase::SetColor(const Color& color) {
  ApplyColor(color);
  if (SegmentSymbolRenderer* symbol = m_symbol.Get()) symbol->ShowColor(color);
}

void TubeSegmentViewLiquid::ApplyColor(const Color& color) {
  // Kept apart from the sprite, so LayerColor holds without a renderer.
  m_color = color;
  if (SpriteRenderer* renderer = m_renderer.Get()) renderer->SetColor(color);
}

float TubeSegmentViewLiquid::Amount() const {
  const Node* pivot = m_pivot.Get();
  // A pivot at y -0.25 gives 0.75; overshoot is clamped, and no pivot counts as full.
  return pivot != nullptr ? std::clamp(1.0F + pivot->LocalPosition().y, 0.0F, 1.0F) : 1.0F;
}

void TubeSegmentViewBall::ApplyColor(const Color& color) {
  if (MeshRenderer* renderer = m_renderer.Get()) renderer->GetMaterial().color = color;
}

}  // namespace vials
