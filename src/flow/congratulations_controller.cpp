/*
 * Styles the dialog from a theme and, while the component is enabled, turns clicks of the next
 * button into OnNext calls. References are checked at each use, so a missing one skips just its
 * own step.
 */
#include "flow/congratulations_controller.h"

namespace vials {

void CongratulationsController::Setup(const ThemeObject& current) {
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(current.boogalooFontAsset);
  if (Image* background = m_background.Get()) background->SetSprite(current.dialogsBackground);
}

void CongratulationsController::OnEnable() {
  if (Button* next = _nextButton.Get()) next->Clicked.Subscribe<&CongratulationsController::OnNextExecute>(this);
}

void CongratulationsController::OnDisable() {
  if (Button* next = _nextButton.Get()) next->Clicked.Unsubscribe<&CongratulationsController::OnNextExecute>(this);
}

void CongratulationsController::OnNextExecute() {
  if (OnNext) OnNext();
}

}  // namespace vials
