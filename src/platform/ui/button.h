#pragma once
// Button: raises Clicked when a press and a release land on it while it is interactable.

#include "platform/base/event.h"
#include "platform/ui/selectable.h"

namespace vials {

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> Clicked;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace vials
