/*
 * Maps a node's local space to frame pixels through its world matrix, and orders its commands by
 * layer, world z and sorting order.
 */
#include "platform/render/renderer.h"

#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace vials {

Affine ToAffine(const Matrix4x4& m) {
  // Columns 0, 1 and 3 supply the axes and translation; z is dropped.
  return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
}

Affine NodeToPixels(const DrawContext& context, const Node& node) {
  return context.toPixels * ToAffine(node.LocalToWorldMatrix());
}

SortKey Renderer::KeyFor(const DrawContext& context) const {
  return SortKey{context.layer, GetNode().WorldPosition().z, m_sortingOrder, context.hierarchyOrder};
}

}  // namespace vials
