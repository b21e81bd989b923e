#pragma once
// StuckController: the dialog that says the board can no longer be won (no move left, or none
// that leads to a win) and offers the ways out: take the last move back, start the level again,
// or take the extra tube while it is still there. Its owner sets the callbacks and says which
// ways are open; a closed way's button is not shown.

#include <functional>

#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "themes/font_controller.h"
#include "themes/theme_object.h"

namespace vials {

class StuckController : public Component {
 public:
  // editor references
  void SetUndoButton(Ref<Button> button) { m_undoButton = std::move(button); }
  void SetRestartButton(Ref<Button> button) { m_restartButton = std::move(button); }
  void SetAddButton(Ref<Button> button) { m_addButton = std::move(button); }
  void SetBackground(Ref<Image> background) { m_background = std::move(background); }
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }
  Button* UndoButton() const { return m_undoButton.Get(); }
  Button* RestartButton() const { return m_restartButton.Get(); }
  Button* AddButton() const { return m_addButton.Get(); }

  // none at first
  std::function<void()> OnUndo;
  std::function<void()> OnRestart;
  std::function<void()> OnAdd;

  // The theme's dialog background and font; which ways out are open.
  void Setup(const ThemeObject& current, bool canUndo, bool canAdd);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUndoExecute();
  void OnRestartExecute();
  void OnAddExecute();

  Ref<Button> m_undoButton;
  Ref<Button> m_restartButton;
  Ref<Button> m_addButton;
  Ref<Image> m_background;
  Ref<vials::FontController> m_fontController;
};

}  // namespace vials
