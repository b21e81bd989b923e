/*
 * Keeps the current theme and its saved name in step. Awake only chooses the theme; Start then
 * sends it through UpdateTheme, the same path that later changes take.
 */
#include "themes/theme_controller.h"

#include "generation/app_settings.h"
#include "platform/base/errors.h"
#include "platform/services/preferences.h"

namespace vials {

void ThemeController::Awake() {
  // This has to come before the loop below: Init reads the unlock state of each theme, and theme 0
  // must already be unlocked by then.
  if (!AppSettings::IsThemeUnlocked(0)) {
    AppSettings::UnlockTheme(0);
    Preferences::Current().Delete(PREFS_KEY);
  }
  for (std::size_t i = 0; i < m_themes.size(); ++i) {
    if (m_themes[i]) m_themes[i]->Init(static_cast<int>(i));
  }
  m_current = m_defaultTheme;
  const std::string saved = Preferences::Current().GetString(PREFS_KEY);
  if (saved.empty()) return;
  for (const ThemeRef& theme : m_themes) {
    if (theme && theme->Name() == saved) {
      m_current = theme;
      return;
    }
  }
}

void ThemeController::Start() {
  if (m_current) UpdateTheme(m_current);
}

void ThemeController::UpdateTheme(ThemeRef theme) {
  if (!theme) throw ArgumentNullError("theme");
  m_current = std::move(theme);
  Preferences::Current().SetString(PREFS_KEY, m_current->Name());
  ThemeChanged.Raise();
}

void ThemeController::LockAll() {
  for (std::size_t i = 0; i < m_themes.size(); ++i) AppSettings::LockTheme(static_cast<int>(i));
}

}  // namespace vials
