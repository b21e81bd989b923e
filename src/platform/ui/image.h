#pragma once
// Image: a sprite stretched over its rectangle (or fitted inside it, keeping the picture's
// aspect), tinted by its colour. Without a sprite it fills the rectangle with its colour (the
// dialog shade). A control may swap the sprite shown for its state without touching Sprite.

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace vials {

class Image : public Graphic {
 public:
  const SpriteRef& GetSprite() const { return m_sprite; }
  void SetSprite(SpriteRef sprite) { m_sprite = std::move(sprite); }
  // Shown instead of the sprite while set (a button's pressed picture); none: the sprite.
  const SpriteRef& OverrideSprite() const { return m_override; }
  void SetOverrideSprite(SpriteRef sprite) { m_override = std::move(sprite); }
  // The picture drawn: the override, else the sprite, else a plain fill.
  const SpriteRef& ShownSprite() const;

  bool PreserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

  // A white picture: drawn in an image's colour it fills the rectangle.
  static const SpriteRef& WhiteSprite();

 private:
  SpriteRef m_sprite;
  SpriteRef m_override;
  bool m_preserveAspect = false;
};

}  // namespace vials
