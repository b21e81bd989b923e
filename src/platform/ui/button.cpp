/*
 * Forwards pointer clicks to Clicked, dropping those that arrive while not interactable.
 */
#include "platform/ui/button.h"

namespace vials {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Clicked.Raise();
}

}  // namespace vials
