/*
 * Each conversion builds one transform from a node's local space to frame pixels and passes the
 * local rectangle through Bounds. UI nodes go through their enclosing canvas, world nodes through
 * the main camera, and a missing canvas or camera gives an empty optional. Union and Overlap then
 * work on the resulting rectangles.
 */
#include "platform/ui/screen_rect.h"

#include <algorithm>

#include "platform/render/camera_component.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace vials {

namespace {

// All four corners are needed because a rotation can make any of them the extreme one: a 2 by 1
// rectangle turned a quarter turn comes out 1 wide and 2 high.
Rect Bounds(const Affine& toPixels, const Rect& local) {
  const Point2 corners[4] = {toPixels.Apply({local.x, local.y}), toPixels.Apply({local.x + local.width, local.y}),
                             toPixels.Apply({local.x, local.y + local.height}),
                             toPixels.Apply({local.x + local.width, local.y + local.height})};
  double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Point2& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
          static_cast<float>(bottom - top)};
}

}  // namespace

// The search starts at the node itself, and a disabled canvas is passed over in favour of one
// further up.
Canvas* EnclosingUiCanvas(const Node& node) {
  for (const Node* current = &node; current != nullptr; current = current->Parent()) {
    if (auto* canvas = current->Object().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

std::optional<Rect> UiLocalRectInPixels(const Node& node, const Rect& local, int frameWidth, int frameHeight) {
  Canvas* canvas = EnclosingUiCanvas(node);
  if (canvas == nullptr) return std::nullopt;
  // The canvas is laid out first: the node's placement depends on it.
  const Affine canvasToPixels = canvas->CanvasToPixels(frameWidth, frameHeight);
  return Bounds(canvasToPixels * ToAffine(node.LocalToWorldMatrix()), local);
}

std::optional<Rect> UiRectInPixels(const Node& node, int frameWidth, int frameHeight) {
  const RectNode* rect = node.AsRect();
  if (rect == nullptr) return std::nullopt;
  Canvas* canvas = EnclosingUiCanvas(node);
  if (canvas == nullptr) return std::nullopt;
  // Kept as its own statement: C++ does not fix the order in which the operands of a product are
  // evaluated, and LocalToWorldMatrix must be read after the canvas layout.
  const Affine canvasToPixels = canvas->CanvasToPixels(frameWidth, frameHeight);
  return Bounds(canvasToPixels * ToAffine(node.LocalToWorldMatrix()), rect->LocalRect());
}

std::optional<Rect> WorldRectInPixels(const Scene& scene, const Node& node, const Rect& local, int frameWidth,
                                      int frameHeight) {
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return std::nullopt;
  const Affine toPixels = camera->View(frameWidth, frameHeight).WorldToScreenTransform();
  return Bounds(toPixels * ToAffine(node.LocalToWorldMatrix()), local);
}

std::optional<Vector2> WorldPointInPixels(const Scene& scene, const Vector3& world, int frameWidth, int frameHeight) {
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return std::nullopt;
  // Only x and y are projected; the point's z has no effect.
  const Point2 p = camera->View(frameWidth, frameHeight).WorldToScreen({world.x, world.y});
  return Vector2{static_cast<float>(p.x), static_cast<float>(p.y)};
}

Rect Union(const Rect& a, const Rect& b) {
  // Both sides must be without size for `a` to be skipped, so a 10 by 0 line still counts. `b` has
  // no such test, so a running total belongs in `a`.
  if (!(a.width > 0.0F) && !(a.height > 0.0F)) return b;
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.width, b.x + b.width);
  const float bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons leave touching edges out: x spans 0 to 10 and 10 to 15 fail on 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace vials
