/*
 * Clicks and SetIsOn both pass through SetIsOnWithoutNotify, so the graphics already match the new
 * value when ValueChanged listeners run.
 */
#include "platform/ui/toggle.h"

namespace vials {

void Toggle::SetIsOn(bool isOn) {
  // Also ends the recursion when a listener sets the value it has just received.
  if (m_isOn == isOn) return;
  SetIsOnWithoutNotify(isOn);
  ValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
  m_isOn = isOn;
  RefreshGraphics();
}

void Toggle::SetOnGraphic(Ref<Graphic> graphic) {
  m_onGraphic = std::move(graphic);
  RefreshGraphics();
}

void Toggle::SetOffGraphic(Ref<Graphic> graphic) {
  m_offGraphic = std::move(graphic);
  RefreshGraphics();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  RefreshGraphics();
}

void Toggle::RefreshGraphics() {
  if (Graphic* on = m_onGraphic.Get()) on->SetEnabled(m_isOn);
  if (Graphic* off = m_offGraphic.Get()) off->SetEnabled(!m_isOn);
}

}  // namespace vials
