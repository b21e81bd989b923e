#include "presentation/tube_segment_views.h"

#include "platform/base/errors.h"

namespace vials {

void TubeSegmentViewBase::Setup(const TubeSegmentModel* model) {
  if (model == nullptr) throw ArgumentNullError("model");
  SetColor(model->Color());
}

void TubeSegmentViewLiquid::SetColor(const Color& color) {
  if (SpriteRenderer* renderer = m_renderer.Get()) renderer->SetColor(color);
}

void TubeSegmentViewBall::SetColor(const Color& color) {
  if (MeshRenderer* renderer = m_renderer.Get()) renderer->GetMaterial().color = color;
}

}  // namespace vials
