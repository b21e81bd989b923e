/*
 * Arranges the dialog's buttons for the ways that are open and hands a tap on to the owner's
 * callback. The button handlers are attached while the dialog is enabled and taken off when it is
 * disabled. A tap hides the dialog first and then calls out, so the owner decides what becomes of
 * the object.
 */
#include "flow/stuck_controller.h"

#include <iterator>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace vials {

void StuckController::Setup(const ThemeObject& current, bool canUndo, bool canAdd) {
  if (Image* background = m_background.Get()) background->SetSprite(current.dialogsBackground);
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(current.boogalooFontAsset);
  // The open ways take the rows from the bottom up, in their order, so no row is left empty
  // between them or below them.
  struct Row {
    Button* button;
    bool open;
  };
  // With undo open and add closed, restart takes the lowest place, undo the middle one, and the
  // top place stays free. Places are read from the buttons as they stand, so this expects a dialog
  // whose rows have not been moved yet.
  const Row rows[] = {{m_undoButton.Get(), canUndo}, {m_restartButton.Get(), true}, {m_addButton.Get(), canAdd}};
  std::vector<Vector2> places;
  for (const Row& row : rows) {
    if (row.button == nullptr) continue;
    if (const RectNode* rect = row.button->GetNode().AsRect()) places.push_back(rect->AnchoredPosition());
  }
  std::size_t next = places.size();
  for (auto row = std::rbegin(rows); row != std::rend(rows); ++row) {
    if (row->button == nullptr) continue;
    row->button->Object().SetActive(row->open);
    RectNode* rect = row->button->GetNode().AsRect();
    if (row->open && rect != nullptr && next > 0) rect->SetAnchoredPosition(places[--next]);
  }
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
  // Hidden before the call, because the owner may destroy this object in its callback; nothing
  // here touches the dialog afterwards.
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
