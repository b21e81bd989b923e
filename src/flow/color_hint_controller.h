#pragma once
// ColorHintController: the close button of the colour hint (level 2). Its press calls OnClose,
// which the game flow sets.

#include <functional>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/button.h"

namespace vials {

class ColorHintController : public Component {
 public:
  void SetCloseButton(Ref<Button> button) { _closeButton = std::move(button); }
  Button* CloseButton() const { return _closeButton.Get(); }

  // none at first
  std::function<void()> OnClose;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCloseExecute();

  Ref<Button> _closeButton;
};

}  // namespace vials
