/*
 * Runs the dialog's two answers and applies its theme. The buttons are connected while the
 * component is enabled, and each press hides the dialog before its optional callback runs.
 */
#include "flow/confirmation_controller.h"

#include "platform/scene/scene_object.h"

namespace vials {

// The image and the font controller are independent: if one reference is empty, the other is still
// themed.
void ConfirmationController::Setup(const ThemeObject& current) {
  if (Image* background = m_background.Get()) background->SetSprite(current.dialogsBackground);
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(current.boogalooFontAsset);
}

void ConfirmationController::OnEnable() {
  if (Button* cancel = _cancelButton.Get()) cancel->Clicked.Subscribe<&ConfirmationController::OnCancelExecute>(this);
  if (Button* done = _doneButton.Get()) done->Clicked.Subscribe<&ConfirmationController::OnDoneExecute>(this);
}

void ConfirmationController::OnDisable() {
  if (Button* cancel = _cancelButton.Get()) cancel->Clicked.Unsubscribe<&ConfirmationController::OnCancelExecute>(this);
  if (Button* done = _doneButton.Get()) done->Clicked.Unsubscribe<&ConfirmationController::OnDoneExecute>(this);
}

void ConfirmationController::OnCancelExecute() {
  Object().SetActive(false);
  // The callback comes last because it may destroy this object; no member may be used after it
  // returns.
  if (OnCancel) OnCancel();
}

void ConfirmationController::OnDoneExecute() {
  Object().SetActive(false);
  if (OnDone) OnDone();
}

}  // namespace vials
