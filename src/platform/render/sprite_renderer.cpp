/*
 * Turns a sprite renderer's state into at most one draw command per call, with a mask supplying
 * the clip region it carries. Both are placed through the same context.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/scene/node.h"

namespace vials {

void SpriteRenderer::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  if (!m_sprite || m_color.a <= 0.0F) return;
  DrawCommand command;
  command.key = KeyFor(context);
  if (m_maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
    SpriteMask* mask = m_mask.Get();
    if (mask == nullptr || !mask->IsActiveAndEnabled()) return;  // outside every mask: hidden
    command.clip = mask->Clip(context);
    if (!command.clip) return;
  }
  SpriteDraw draw;
  draw.sprite = m_sprite;
  draw.transform = NodeToPixels(context, GetNode());
  draw.width = m_size.x;
  draw.height = m_size.y;
  draw.pivot = {m_pivot.x, m_pivot.y};
  draw.color = m_color;
  draw.sizeAnimated = m_sizeAnimated;
  command.shape = std::move(draw);
  out.push_back(std::move(command));
}

std::optional<ClipRect> SpriteMask::Clip(const DrawContext& context) const {
  if (!IsActiveAndEnabled()) return std::nullopt;
  ClipRect clip;
  clip.transform = NodeToPixels(context, GetNode());
  clip.width = 1.0;
  clip.height = 1.0;
  // The radius is in world units; the clip's corner radius is in pixels.
  const double pixelsPerUnit = std::sqrt(std::abs(context.toPixels.xx * context.toPixels.yy -
                                                  context.toPixels.xy * context.toPixels.yx));
  // The scale is the square root of the transform's area factor, made positive because a flipped y
  // axis gives a negative one. With 50 and -50 on the diagonal the scale is 50, so a radius of 0.2
  // becomes 10 pixels, whatever the mask node's own scale.
  clip.bottomCornerRadius = m_bottomCornerRadius * pixelsPerUnit;
  return clip;
}

}  // namespace vials
