#pragma once
// ReplaceButton: gives a button or toggle its normal picture and one picture for the highlighted
// and pressed states, once, before the first frame.

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/selectable.h"

namespace vials {

class ReplaceButton : public Component {
 public:
  // apply the pictures at start-up; off leaves the control as it is
  bool Enable() const { return m_enable; }
  void SetEnable(bool enable) { m_enable = enable; }
  const Ref<vials::Selectable>& Selectable() const { return m_selectable; }
  void SetSelectable(Ref<vials::Selectable> selectable) { m_selectable = std::move(selectable); }
  const SpriteRef& Normal() const { return m_normal; }
  void SetNormal(SpriteRef sprite) { m_normal = std::move(sprite); }
  const SpriteRef& Hover() const { return m_hover; }
  void SetHover(SpriteRef sprite) { m_hover = std::move(sprite); }

 protected:
  void Start() override;

 private:
  bool m_enable = true;
  Ref<vials::Selectable> m_selectable;
  SpriteRef m_normal;
  SpriteRef m_hover;  // highlighted and pressed
};

}  // namespace vials
