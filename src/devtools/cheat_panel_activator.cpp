/*
 * Counts taps through button clicks and polls the hold buttons once a frame. The count is static,
 * so it outlives any one activator and a new one may start already armed.
 */
#include "devtools/cheat_panel_activator.h"

#include <limits>

#include "core/event_trace.h"

namespace vials {

bool CheatPanelActivator::CheckButtonsActive(const std::vector<Ref<CheatButton>>& buttons) {
  for (const Ref<CheatButton>& button : buttons) {
    const CheatButton* hold = button.Get();
    if (hold == nullptr || !hold->Active()) return false;
  }
  return true;
}

void CheatPanelActivator::OnActivateClick() {
  // Counts on for as long as the program runs; it stops short of overflowing.
  if (_activationTaps < std::numeric_limits<int>::max()) ++_activationTaps;
}

void CheatPanelActivator::Start() {
  // The handler is a static method, bound without an instance, because it touches nothing but the
  // shared count.
  if (Button* button = _activateButton.Get()) button->Clicked.Subscribe(Event<>::HandlerType::Of<&CheatPanelActivator::OnActivateClick>());
}

void CheatPanelActivator::Update() {
  // The seventh tap arms the gesture, and raising the event does not lower the count, so it stays
  // armed.
  if (_activationTaps < ActivateTaps || !CheckButtonsActive(_buttons)) return;
  ActivateCheatPanelEvent request;
  RaiseTraced(request);
}

void CheatPanelActivator::OnDestroy() {
  if (Button* button = _activateButton.Get()) button->Clicked.Clear();
}

}  // namespace vials
