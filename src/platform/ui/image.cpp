/*
 * Emits one sprite draw command per visible image, choosing the override, the sprite or a shared
 * white fill.
 */
#include "platform/ui/image.h"

#include <cairo.h>

#include "platform/scene/node.h"

namespace vials {

const SpriteRef& Image::WhiteSprite() {
  // Built once, on the first call, and shared by all images without a sprite.
  static const SpriteRef white = Sprite::Vector("ui_white", 8, 8, [](cairo_t* cr, double w, double h, const vials::Color&) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  return white;
}

const SpriteRef& Image::ShownSprite() const {
  if (m_override) return m_override;
  if (m_sprite) return m_sprite;
  return WhiteSprite();
}

void Image::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  const vials::Color color = DrawnColor();
  // Written as a negated comparison so that a NaN alpha is skipped too, as are NaN sizes below.
  if (!(color.a > 0.0F)) return;
  const RectNode& rect = Rect();
  const Vector2 size = rect.Size();
  if (!(size.x > 0.0F) || !(size.y > 0.0F)) return;
  SpriteDraw draw;
  draw.sprite = ShownSprite();
  draw.transform = NodeToPixels(context, GetNode());
  draw.width = size.x;
  draw.height = size.y;
  draw.pivot = {rect.Pivot().x, rect.Pivot().y};
  draw.color = color;
  // The white fill ignores the aspect setting; fitting its 8 × 8 square would leave part of the
  // rectangle uncovered.
  draw.preserveAspect = m_preserveAspect && (m_override || m_sprite);
  DrawCommand& command = out.emplace_back();
  command.key = KeyFor(context);
  command.shape = std::move(draw);
}

}  // namespace vials
