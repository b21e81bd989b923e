/*
 * Setup hands the model's colour to SetColor, which tints through the variant's ApplyColor and
 * then passes the same colour to the symbol. An unset renderer or symbol is skipped, so the other
 * still changes.
 */
#include "presentation/tube_segment_views.h"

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
  if (SpriteRenderer* renderer = m_renderer.Get()) renderer->SetColor(color);
}

void TubeSegmentViewBall::ApplyColor(const Color& color) {
  if (MeshRenderer* renderer = m_renderer.Get()) renderer->GetMaterial().color = color;
}

}  // namespace vials
