/*
 * Colours the labels once at Start and again on each ThemeChanged raised while it is enabled.
 */
#include "themes/title_color_controller.h"

namespace vials {

void TitleColorController::OnEnable() {
  // Kept apart from m_themeController, so that OnDisable unsubscribes from the right controller
  // even if SetThemeController has been called in between.
  m_subscribed = m_themeController;
  if (ThemeController* controller = m_subscribed.Get()) {
    controller->ThemeChanged.Subscribe<&TitleColorController::ApplyTheme>(this);
  }
}

void TitleColorController::OnDisable() {
  if (ThemeController* controller = m_subscribed.Get()) {
    controller->ThemeChanged.Unsubscribe<&TitleColorController::ApplyTheme>(this);
  }
  m_subscribed = nullptr;
}

void TitleColorController::Start() { ApplyTheme(); }

void TitleColorController::ApplyTheme() {
  const ThemeController* controller = m_themeController.Get();
  if (controller == nullptr || !controller->Current()) return;
  const ThemeObject& theme = *controller->Current();
  for (const Ref<Text>& ref : m_texts) {
    Text* text = ref.Get();
    if (text == nullptr) continue;
    text->SetColor(theme.titleColor);
    // The style is read, changed and written back so that its other settings survive.
    TextStyle style = text->Style();
    style.outlineColor = theme.titleOutlineColor;
    text->SetStyle(style);
  }
}

}  // namespace vials
