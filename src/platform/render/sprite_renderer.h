#pragma once
// SpriteRenderer draws a sprite at its node, `Size` world units across (a sized drawing: the
// glass stretches to the tube's height). SpriteMask is a rectangle that clips the sprite
// renderers that opt in to it (the liquid layers of one tube).

#include "platform/base/color.h"
#include "platform/base/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace vials {

class SpriteMask;

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class SpriteRenderer : public Renderer {
 public:
  const SpriteRef& GetSprite() const { return m_sprite; }
  void SetSprite(SpriteRef sprite) { m_sprite = std::move(sprite); }
  const vials::Color& Color() const { return m_color; }
  void SetColor(const vials::Color& color) { m_color = color; }
  // world units (before the node's scale)
  const Vector2& Size() const { return m_size; }
  void SetSize(const Vector2& size) { m_size = size; }
  // 0..1 across the rectangle from its left and bottom edges
  const Vector2& Pivot() const { return m_pivot; }
  void SetPivot(const Vector2& pivot) { m_pivot = pivot; }
  // the size changes every frame (pulses): drawn from a nearby cached size
  void SetSizeAnimated(bool animated) { m_sizeAnimated = animated; }

  SpriteMaskInteraction MaskInteraction() const { return m_maskInteraction; }
  // Clips this renderer to `mask` (none: not clipped).
  void SetMask(Ref<SpriteMask> mask) {
    m_mask = std::move(mask);
    m_maskInteraction = m_mask ? SpriteMaskInteraction::VisibleInsideMask : SpriteMaskInteraction::None;
  }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  SpriteRef m_sprite;
  vials::Color m_color = vials::Color::White();
  Vector2 m_size{1, 1};
  Vector2 m_pivot{0.5F, 0.5F};
  bool m_sizeAnimated = false;
  SpriteMaskInteraction m_maskInteraction = SpriteMaskInteraction::None;
  Ref<SpriteMask> m_mask;
};

// A unit square at its node (scale the node to size it), with optional rounded bottom corners
// in world units. It draws nothing itself.
class SpriteMask : public Component {
 public:
  float BottomCornerRadius() const { return m_bottomCornerRadius; }
  void SetBottomCornerRadius(float radius) { m_bottomCornerRadius = radius; }

  // The clip region in frame pixels; none while the mask is inactive (then nothing shows).
  std::optional<ClipRect> Clip(const DrawContext& context) const;

 private:
  float m_bottomCornerRadius = 0.0F;
};

}  // namespace vials
