/*
 * Turns pointer, selection and interactable flags into one state and paints it on a target
 * graphic. The event handlers and setters change their own field, then call RefreshVisual, which
 * works the state out afresh through CurrentState and applies its tint and sprite. No state is
 * stored, so code that changes an input of CurrentState must refresh afterwards or the graphic
 * keeps its old look.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_rect.h"

namespace vials {

const Color& ColorBlock::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Selected: return selected;
    case SelectionState::Disabled: return disabled;
    case SelectionState::Normal: break;
  }
  return normal;
}

const SpriteRef& SpriteState::For(SelectionState state) const {
  // Static because a reference to it is returned and must outlive the call.
  static const SpriteRef none;
  switch (state) {
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Selected: return selected;
    case SelectionState::Disabled: return disabled;
    case SelectionState::Normal: break;
  }
  return none;
}

void Selectable::SetInteractable(bool interactable) {
  m_interactable = interactable;
  RefreshVisual();
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
  // The old graphic is reset before the switch, since later refreshes reach only the new target
  // and would leave it with the last state's tint and sprite.
  if (Graphic* old = m_targetGraphic.Get(); old != nullptr && old != graphic.Get()) {
    old->SetTint(Color::White());
    if (auto* image = dynamic_cast<Image*>(old)) image->SetOverrideSprite(nullptr);
  }
  m_targetGraphic = std::move(graphic);
  RefreshVisual();
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* graphic = m_targetGraphic.Get()) return graphic;
  // Setters may run before the component has an object, so the lookup is guarded and RefreshVisual
  // then does nothing.
  return HasObject() ? GetComponent<Graphic>() : nullptr;
}

Image* Selectable::TargetImage() const { return dynamic_cast<Image*>(TargetGraphic()); }

void Selectable::SetColors(const ColorBlock& colors) {
  m_colors = colors;
  RefreshVisual();
}

void Selectable::SetSpriteState(const vials::SpriteState& state) {
  m_spriteState = state;
  RefreshVisual();
}

bool Selectable::CanvasInPlay() const {
  if (!HasObject()) return true;
  const Canvas* canvas = EnclosingUiCanvas(GetNode());
  return canvas == nullptr || canvas->Interactable();
}

SelectionState Selectable::CurrentState() const {
  // The order of the tests is the priority. A press dragged off the control falls through to
  // Selected or Normal, and shows Pressed again on re-entry because m_pointerDown is still set.
  if (!m_interactable || !CanvasInPlay()) return SelectionState::Disabled;
  if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
  if (m_pointerInside) return SelectionState::Highlighted;
  if (m_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::RefreshVisual() {
  Graphic* target = TargetGraphic();
  if (target == nullptr) return;
  const SelectionState state = CurrentState();
  target->SetTint(m_colors.For(state));
  // A state without a picture yields an empty sprite, which also clears the override left by the
  // previous state.
  if (auto* image = dynamic_cast<Image*>(target)) image->SetOverrideSprite(m_spriteState.For(state));
}

void Selectable::OnEnable() {
  if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();  // fixed from here on
  RefreshVisual();
}

void Selectable::OnDisable() {
  // Cleared before the refresh, so a control disabled in mid-press doesn't keep its pressed look
  // or come back with it when enabled again.
  m_pointerInside = false;
  m_pointerDown = false;
  m_selected = false;
  RefreshVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
  m_pointerDown = true;
  RefreshVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
  m_pointerDown = false;
  RefreshVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  RefreshVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  RefreshVisual();
}

void Selectable::OnSelect() {
  m_selected = true;
  RefreshVisual();
}

void Selectable::OnDeselect() {
  m_selected = false;
  RefreshVisual();
}

}  // namespace vials
