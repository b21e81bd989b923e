/*
 * Supplies a graphic's rectangle, creating it if absent, and hit-tests frame pixels against it.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/node.h"

namespace vials {

RectNode& Graphic::Rect() const {
  Node& node = GetNode();
  return node.AsRect() != nullptr ? *node.AsRect() : node.MakeRect();
}

bool Graphic::ContainsPixel(const Affine& canvasToPixels, Point2 pixel) const {
  // Inverting the full placement takes the pixel into local units, so rotated or scaled graphics
  // need just a plain box test, edges included.
  const std::optional<Affine> toLocal = (canvasToPixels * ToAffine(GetNode().LocalToWorldMatrix())).Inverse();
  if (!toLocal) return false;  // squashed flat: nothing to hit
  const Point2 local = toLocal->Apply(pixel);
  const vials::Rect rect = Rect().LocalRect();
  return local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y && local.y <= rect.y + rect.height;
}

}  // namespace vials
