#pragma once
// CongratulationsController: the level-completed dialog. Its next button calls OnNext; the
// dialog stays as it is, the game flow destroys it.

#include <functional>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "themes/font_controller.h"
#include "themes/theme_object.h"

namespace vials {

class CongratulationsController : public Component {
 public:
  // editor references
  void SetNextButton(Ref<Button> button) { _nextButton = std::move(button); }
  void SetBackground(Ref<Image> background) { m_background = std::move(background); }
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }
  Button* NextButton() const { return _nextButton.Get(); }

  // none at first
  std::function<void()> OnNext;

  // The theme's dialog font and dialog background.
  void Setup(const ThemeObject& current);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNextExecute();

  Ref<Button> _nextButton;
  Ref<Image> m_background;
  Ref<vials::FontController> m_fontController;
};

}  // namespace vials
