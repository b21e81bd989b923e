#pragma once
// ButtonView: the tap target of a world object. The input dispatcher delivers the click of the
// collider on its object (or a child's); it passes the click on as Clicked.

#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "platform/input/pointer.h"

namespace vials {

class ButtonView : public Component, public PointerClickHandler {
 public:
  // Raised with the pointer data of each click, when someone listens.
  Event<const PointerEventData&> Clicked;

  void OnPointerClick(PointerEventData& data) override {
    if (Clicked.HasHandlers()) Clicked.Raise(data);
  }
};

}  // namespace vials
