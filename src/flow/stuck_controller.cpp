#include "flow/stuck_controller.h"

#include "platform/scene/scene_object.h"

namespace vials {

void StuckController::Setup(const ThemeObject& current, bool canUndo, bool canAdd) {
  if (Image* background = m_background.Get()) background->SetSprite(current.dialogsBackground);
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(current.boogalooFontAsset);
  if (Button* undo = m_undoButton.Get()) undo->Object().SetActive(canUndo);
  if (Button* add = m_addButton.Get()) add->Object().SetActive(canAdd);
}

void StuckController::OnEnable() {
  if (Button* undo = m_undoButton.Get()) undo->Clicked.Subscribe<&StuckController::OnUndoExecute>(this);
  if (Button* restart = m_restartButton.Get()) restart->Clicked.Subscribe<&StuckController::OnRestartExecute>(this);
  if (Button* add = m_addButton.Get()) add->Clicked.Subscribe<&StuckController::OnAddExecute>(this);
}

void StuckController::OnDisable() {
  if (Button* undo = m_undoButton.Get()) undo->Clicked.Unsubscribe<&StuckController::OnUndoExecute>(this);
  if (Button* restart = m_restartButton.Get()) restart->Clicked.Unsubscribe<&StuckController::OnRestartExecute>(this);
  if (Button* add = m_addButton.Get()) add->Clicked.Unsubscribe<&StuckController::OnAddExecute>(this);
}

void StuckController::OnUndoExecute() {
  Object().SetActive(false);
  if (OnUndo) OnUndo();
}

void StuckController::OnRestartExecute() {
  Object().SetActive(false);
  if (OnRestart) OnRestart();
}

void StuckController::OnAddExecute() {
  Object().SetActive(false);
  if (OnAdd) OnAdd();
}

}  // namespace vials
