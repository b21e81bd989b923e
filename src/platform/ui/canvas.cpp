/*
 * Maps canvas units to frame pixels, through the main camera in world space or else by a fit that
 * also resizes the canvas's own rect, and has controls redraw when interactability changes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/render/camera_component.h"
#include "platform/ui/selectable.h"

namespace vials {

Affine Canvas::CanvasToPixels(int frameWidth, int frameHeight) {
  if (m_renderMode == CanvasRenderMode::WorldSpace) {
    Camera* camera = Camera::Main(GetScene());
    // With no main camera, canvas coordinates pass through unchanged as pixels.
    if (camera == nullptr) return Affine::Identity();
    camera->SetPixelSize(frameWidth, frameHeight);
    return camera->View(frameWidth, frameHeight).WorldToScreenTransform();
  }
  // World space returns before this, leaving m_scale and the rect as they were.
  m_scale = CanvasScale::Fit(frameWidth, frameHeight, REFERENCE_WIDTH, REFERENCE_HEIGHT, m_match);
  Node& node = GetNode();
  RectNode& rect = node.AsRect() != nullptr ? *node.AsRect() : node.MakeRect();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0, 0});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({static_cast<float>(m_scale.width), static_cast<float>(m_scale.height)});
  return m_scale.canvasToScreen;
}

void Canvas::SetInteractable(bool interactable) {
  if (m_interactable == interactable) return;
  // Set before the refresh, so a control reading it there sees the new value.
  m_interactable = interactable;
  std::vector<Selectable*> controls;
  Object().GetComponentsInChildren(controls, true);
  for (Selectable* control : controls) control->RefreshVisual();
}

}  // namespace vials
