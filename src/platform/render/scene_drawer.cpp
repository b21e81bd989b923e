/*
 * Walks the scene from its roots, gathers draw commands into one list and gives it to the painter
 * with the main camera's background colour, or black without a camera. Draw and DrawChanges share
 * the collecting step and differ in the painter call.
 */
#include "platform/render/scene_drawer.h"

#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

struct Walk {
  std::vector<DrawCommand>& out;
  std::int64_t order = 0;

  // The context is passed by value, so a canvas's placement reaches its own subtree but not its
  // siblings.
  void Visit(const Node& node, DrawContext context) {
    SceneObject& object = node.Object();
    // Returning here skips the children too, and the subtree takes no order numbers.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    context.hierarchyOrder = order++;
    // Canvases are resolved in a pass of their own, so a renderer listed ahead of the canvas on
    // the same object still gets the canvas's space.
    for (const auto& owned : object.Components()) {
      Component* component = owned.get();
      if (auto* canvas = dynamic_cast<CanvasSpace*>(component); canvas != nullptr && component->Enabled()) {
        context.toPixels = canvas->CanvasToPixels(context.frameWidth, context.frameHeight);
        context.layer = canvas->Layer();
      }
    }
    for (const auto& owned : object.Components()) {
      Component* component = owned.get();
      auto* renderer = dynamic_cast<Renderer*>(component);
      if (renderer != nullptr && renderer->IsActiveAndEnabled()) renderer->Collect(context, out);
    }
    for (Node* child : node.Children()) Visit(*child, context);
  }
};

}  // namespace

std::vector<DrawCommand> SceneDrawer::Collect(Scene& scene, int frameWidth, int frameHeight) {
  std::vector<DrawCommand> commands;
  DrawContext context;
  context.frameWidth = frameWidth;
  context.frameHeight = frameHeight;
  if (Camera* camera = Camera::Main(scene)) {
    camera->SetPixelSize(frameWidth, frameHeight);
    context.toPixels = camera->View(frameWidth, frameHeight).WorldToScreenTransform();
  }
  // One walk serves all roots, so order numbers keep rising from one root to the next.
  Walk walk{commands};
  for (Node* root : scene.Roots()) walk.Visit(*root, context);
  return commands;
}

namespace {
Color Background(Scene& scene) {
  Camera* camera = Camera::Main(scene);
  return camera != nullptr ? camera->BackgroundColor() : Color::Black();
}
}  // namespace

void SceneDrawer::Draw(Scene& scene, FrameSurface& frame) {
  m_commands = Collect(scene, frame.Width(), frame.Height());
  m_painter.Paint(frame, m_commands, Background(scene));
}

std::span<const PixelRect> SceneDrawer::DrawChanges(Scene& scene, FrameSurface& frame) {
  m_commands = Collect(scene, frame.Width(), frame.Height());
  return m_painter.PaintChanges(frame, m_commands, Background(scene));
}

}  // namespace vials
