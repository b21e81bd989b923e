/*
 * Fits a tube's canvas and top pivot to its segment count. Both steps add to what the nodes hold
 * now, so they expect nodes still at their default size; at the default count nothing moves.
 */
#include "presentation/tube_height_controller.h"

namespace vials {

void TubeHeightController::UpdateSize(int segmentsCount) {
  UpdateCanvas(segmentsCount);
  UpdateTopPivot(segmentsCount);
}

void TubeHeightController::UpdateCanvas(int segmentsCount) {
  Node* node = m_tubeCanvasTransform.Get();
  RectNode* rect = node != nullptr ? node->AsRect() : nullptr;
  // Without a rect node the canvas step is skipped, and UpdateSize still goes on to the pivot.
  if (rect == nullptr) return;
  const auto d = static_cast<float>(segmentsCount - DEFAULT_SEGMENTS_COUNT);
  const Vector2 size = rect->SizeDelta();
  rect->SetSizeDelta({size.x, size.y + d * TUBE_HEIGHT_DELTA});
  const Vector2 position = rect->AnchoredPosition();
  rect->SetAnchoredPosition({position.x, position.y + d * TUBE_Y_DELTA});
}

void TubeHeightController::UpdateTopPivot(int segmentsCount) {
  SceneObject* pivot = m_topPivot.Get();
  if (pivot == nullptr) return;
  const auto d = static_cast<float>(segmentsCount - DEFAULT_SEGMENTS_COUNT);
  // Scales the pivot's height above the world origin by segmentsCount / 4.
  const Vector3 p = pivot->GetNode().WorldPosition();
  // With d = 2, a pivot at height 2 goes to 2 + 2 * 2 * 0.25 = 3.
  pivot->GetNode().SetWorldPosition({p.x, p.y + p.y * d * 0.25F, p.z});
}

}  // namespace vials
