#pragma once
// SkipLevel: a developer's button that counts the level as won (through SkipLevelEvent). It
// wires itself before its first frame and clears its button's listeners when it is destroyed.

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/button.h"

namespace vials {

class SkipLevel : public Component {
 public:
  void SetButton(Ref<vials::Button> button) { _button = std::move(button); }
  vials::Button* Button() const { return _button.Get(); }

  void SkipPressed();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<vials::Button> _button;
};

}  // namespace vials
