/*
 * Passes the close button's press on to OnClose while enabled; subscriptions are paired so
 * re-enabling does not answer one press twice.
 */
#include "flow/color_hint_controller.h"

namespace vials {

void ColorHintController::OnEnable() {
  if (Button* close = _closeButton.Get()) close->Clicked.Subscribe<&ColorHintController::OnCloseExecute>(this);
}

void ColorHintController::OnDisable() {
  if (Button* close = _closeButton.Get()) close->Clicked.Unsubscribe<&ColorHintController::OnCloseExecute>(this);
}

void ColorHintController::OnCloseExecute() {
  // Calling an empty std::function would throw std::bad_function_call.
  if (OnClose) OnClose();
}

}  // namespace vials
