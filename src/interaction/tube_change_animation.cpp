/*
 * Measures glasses and the camera's picture as axis-aligned boxes in x and y, which the move
 * animations plan their paths against. A glass is measured from its sprite in its root's space,
 * then carried through that same root into the world, and the board's list is built from those
 * world boxes. Nothing is cached, so a box holds only for the moment it is taken.
 */
#include "interaction/tube_change_animation.h"

#include <algorithm>

#include "platform/render/camera_component.h"
#include "platform/scene/scene_object.h"
#include "presentation/tube_height_views.h"

namespace vials {

namespace {

// Both glass boxes must go through this same node: one maps into its space, the other back out of
// it.
const Node& RootNodeOf(const TubeViewBase& view) {
  const SceneObject* root = view.Root().Get();
  return root != nullptr ? root->GetNode() : view.GetNode();
}

// The box around four points.
Box Around(const Vector3 (&points)[4]) {
  // Seeded with a real point, since a zero box would stretch to take in the origin.
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vector3& p : points) {
    box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
  }
  return box;
}

}  // namespace

Box GlassBox(const TubeViewBase& view) {
  const auto* height = dynamic_cast<const TubeHeightView*>(view.HeightView().Get());
  const SpriteRenderer* sprite = height != nullptr ? height->Renderer().Get() : nullptr;
  // Without a height sprite the glass counts as one unit wide, standing on the root's origin.
  if (sprite == nullptr) return {-0.5F, 0.0F, 0.5F, view.Height()};
  const Node& root = RootNodeOf(view);
  const Vector2 size = sprite->Size();
  const Vector2 pivot = sprite->Pivot();
  Vector3 corners[4];
  const Vector2 unit[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    // The pivot is the fraction of the size that lies at the local origin: size (1, 4) with pivot
    // (0.5, 0) spans x -0.5 to 0.5 and y 0 to 4.
    const Vector3 local{(unit[i].x - pivot.x) * size.x, (unit[i].y - pivot.y) * size.y, 0.0F};
    corners[i] = root.InverseTransformPoint(sprite->GetNode().TransformPoint(local));
  }
  return Around(corners);
}

Box WorldGlassBox(const TubeViewBase& view) {
  const Box local = GlassBox(view);
  const Node& root = RootNodeOf(view);
  // All four corners are needed because a tilted root turns them; the box then encloses the tilted
  // glass and is larger than it.
  const Vector3 corners[4] = {root.TransformPoint({local.left, local.bottom, 0.0F}),
                              root.TransformPoint({local.right, local.bottom, 0.0F}),
                              root.TransformPoint({local.right, local.top, 0.0F}),
                              root.TransformPoint({local.left, local.top, 0.0F})};
  return Around(corners);
}

Box PictureBox(const Scene& scene) {
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return {};
  const Vector3 centre = camera->GetNode().WorldPosition();
  const float half = camera->OrthographicSize();
  // The orthographic size is half the picture's height: 5 on 1080 by 1920 pixels gives a half
  // width of 2.8125.
  const float halfWidth = half * static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
  return {centre.x - halfWidth, centre.y - half, centre.x + halfWidth, centre.y + half};
}

std::vector<Box> BoardGlasses(const LevelView& level, const TubeViewBase* except) {
  std::vector<Box> glasses;
  for (const Ref<TubeViewBase>& view : level.Tubes()) {
    const TubeViewBase* tube = view.Get();
    // Destroyed views are skipped too, so positions in the result do not match tube indexes.
    if (tube != nullptr && tube != except) glasses.push_back(WorldGlassBox(*tube));
  }
  return glasses;
}

}  // namespace vials
