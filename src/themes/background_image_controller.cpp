/*
 * Copies the controller's current theme onto two sprite renderers, once at Start and again at each
 * ThemeChanged while subscribed.
 */
#include "themes/background_image_controller.h"

namespace vials {

void BackgroundImageController::OnEnable() {
  // A setter may replace m_themeController while this is enabled; OnDisable must still reach the
  // controller subscribed to here.
  m_subscribed = m_themeController;
  if (ThemeController* controller = m_subscribed.Get()) {
    controller->ThemeChanged.Subscribe<&BackgroundImageController::ApplyTheme>(this);
  }
}

void BackgroundImageController::OnDisable() {
  if (ThemeController* controller = m_subscribed.Get()) {
    controller->ThemeChanged.Unsubscribe<&BackgroundImageController::ApplyTheme>(this);
  }
  m_subscribed = nullptr;
}

void BackgroundImageController::Start() { ApplyTheme(); }

void BackgroundImageController::ApplyTheme() {
  ThemeController* controller = m_themeController.Get();
  if (controller == nullptr || !controller->Current()) return;
  const ThemeObject& theme = *controller->Current();
  if (SpriteRenderer* background = m_background.Get()) background->SetSprite(theme.background);
  if (SpriteRenderer* image = m_theme_image.Get()) {
    image->SetEnabled(static_cast<bool>(theme.image));
    // Without a picture the renderer keeps its old sprite, hidden.
    if (theme.image) image->SetSprite(theme.image);
  }
}

}  // namespace vials
