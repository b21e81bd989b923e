#pragma once
// ConfirmationController: the reset-progress question. Each button first deactivates the dialog
// (so its buttons stop answering at once: a quick second press reaches nothing) and then calls
// its callback, which may destroy the dialog.

#include <functional>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "themes/font_controller.h"
#include "themes/theme_object.h"

namespace vials {

class ConfirmationController : public Component {
 public:
  // editor references
  void SetCancelButton(Ref<Button> button) { _cancelButton = std::move(button); }
  void SetDoneButton(Ref<Button> button) { _doneButton = std::move(button); }
  void SetBackground(Ref<Image> background) { m_background = std::move(background); }
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }
  Button* CancelButton() const { return _cancelButton.Get(); }
  Button* DoneButton() const { return _doneButton.Get(); }

  // none at first
  std::function<void()> OnCancel;
  std::function<void()> OnDone;

  // The theme's dialog background and dialog font.
  void Setup(const ThemeObject& current);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCancelExecute();
  void OnDoneExecute();

  Ref<Button> _cancelButton;
  Ref<Button> _doneButton;
  Ref<Image> m_background;
  Ref<vials::FontController> m_fontController;
};

}  // namespace vials
