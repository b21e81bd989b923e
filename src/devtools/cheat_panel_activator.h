#pragma once
// CheatPanelActivator: the hidden gesture that opens the cheat panel. Taps on the activation
// button are counted for the life of the program, by every activator together; once there have
// been ActivateTaps of them, every frame in which all hold buttons are held raises
// ActivateCheatPanelEvent (an activator without hold buttons raises it every frame).

#include <vector>

#include "devtools/cheat_button.h"
#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace vials {

class CheatPanelActivator : public Component {
 public:
  // Taps that arm the gesture.
  static constexpr int ActivateTaps = 7;

  // editor values
  void SetActivateButton(Ref<Button> button) { _activateButton = std::move(button); }
  Button* ActivateButton() const { return _activateButton.Get(); }
  std::vector<Ref<CheatButton>>& Buttons() { return _buttons; }
  const std::vector<Ref<CheatButton>>& Buttons() const { return _buttons; }

  // Taps on any activation button since the program started.
  static int ActivationTaps() { return _activationTaps; }
  // Every button active; true for none. A destroyed button is not held.
  static bool CheckButtonsActive(const std::vector<Ref<CheatButton>>& buttons);

  // Tests start from no taps; the game never resets the count.
  static void ResetActivationTapsForTests() { _activationTaps = 0; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void OnActivateClick();

  Ref<Button> _activateButton;
  std::vector<Ref<CheatButton>> _buttons;
  static inline int _activationTaps = 0;
};

}  // namespace vials
