#pragma once
// Toggle: an on/off switch. A click flips it while it is interactable; every change of the
// value raises ValueChanged with the new value, except through SetIsOnWithoutNotify. Its on
// graphic is shown while it is on, its off graphic while it is off (each optional).

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/ui/selectable.h"

namespace vials {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn() const { return m_isOn; }
  // Raises ValueChanged when the value changes.
  void SetIsOn(bool isOn);
  void SetIsOnWithoutNotify(bool isOn);

  Graphic* OnGraphic() const { return m_onGraphic.Get(); }
  void SetOnGraphic(Ref<Graphic> graphic);
  Graphic* OffGraphic() const { return m_offGraphic.Get(); }
  void SetOffGraphic(Ref<Graphic> graphic);

  Event<bool> ValueChanged;

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  void RefreshGraphics();

  Ref<Graphic> m_onGraphic;
  Ref<Graphic> m_offGraphic;
  bool m_isOn = true;
};

}  // namespace vials
