#pragma once
// CheatButton: one hold area of the cheat panel's hidden gesture. It is active while a pointer
// is on it and down (or, for a mouse, over it): entering or pressing makes it active, releasing
// or leaving makes it inactive. Only the button itself writes the flag.

#include "platform/input/pointer.h"
#include "platform/scene/component.h"

namespace vials {

class CheatButton : public Component,
                    public PointerEnterHandler,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerExitHandler {
 public:
  bool Active() const { return m_active; }

  void OnPointerEnter(PointerEventData&) override { m_active = true; }
  void OnPointerDown(PointerEventData&) override { m_active = true; }
  void OnPointerUp(PointerEventData&) override { m_active = false; }
  void OnPointerExit(PointerEventData&) override { m_active = false; }

 private:
  bool m_active = false;
};

}  // namespace vials
