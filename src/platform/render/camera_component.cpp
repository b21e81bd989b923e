/*
 * Turns a camera node into a plain view, a snapshot that does not follow later moves of the node,
 * and searches a scene's nodes for its main camera.
 */
#include "platform/render/camera_component.h"

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

OrthographicCamera Camera::View(int pixelWidth, int pixelHeight) const {
  OrthographicCamera view;
  const Vector3 position = GetNode().WorldPosition();
  view.position = {position.x, position.y};
  view.orthographicSize = m_orthographicSize;
  view.pixelWidth = pixelWidth;
  view.pixelHeight = pixelHeight;
  return view;
}

namespace {
// Searches depth first, a node before its children. An inactive node rules out its whole subtree,
// while a disabled camera is only passed over and the nodes below it are still searched.
Camera* FindCamera(const Node& node) {
  if (!node.Object().ActiveInHierarchy()) return nullptr;
  if (auto* camera = node.Object().GetComponent<Camera>(); camera != nullptr && camera->Enabled()) return camera;
  for (Node* child : node.Children()) {
    if (Camera* found = FindCamera(*child)) return found;
  }
  return nullptr;
}
}  // namespace

Camera* Camera::Main(const Scene& scene) {
  for (Node* root : scene.Roots()) {
    if (Camera* found = FindCamera(*root)) return found;
  }
  return nullptr;
}

}  // namespace vials
