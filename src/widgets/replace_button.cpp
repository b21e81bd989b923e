#include "widgets/replace_button.h"

#include "platform/ui/image.h"

namespace vials {

void ReplaceButton::Start() {
  if (!m_enable) return;
  vials::Selectable* control = m_selectable.Get();
  if (control == nullptr) return;
  if (Image* image = control->TargetImage()) image->SetSprite(m_normal);
  // Selected and disabled keep what the control had.
  SpriteState states = control->GetSpriteState();
  states.highlighted = m_hover;
  states.pressed = m_hover;
  control->SetSpriteState(states);
}

}  // namespace vials
