#pragma once
// ThemeController: the list of themes, the current one, and its memory across runs. On creation
// it makes sure theme 0 is unlocked (forgetting the saved current theme when it had to), gives
// every theme its id and unlocked state, and restores the current theme by its saved asset name
// (the default theme when the name matches none). Before the first frame it applies the current
// theme, so the name is saved and ThemeChanged raised once at start.

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "themes/theme_object.h"

namespace vials {

using ThemeRef = std::shared_ptr<ThemeObject>;

class ThemeController : public Component {
 public:
  static constexpr const char* PREFS_KEY = "CurrentThemeName";

  // editor values
  const ThemeRef& DefaultTheme() const { return m_defaultTheme; }
  void SetDefaultTheme(ThemeRef theme) { m_defaultTheme = std::move(theme); }
  // the index is the theme's id; an empty entry is skipped (no theme takes its id)
  std::vector<ThemeRef>& Themes() { return m_themes; }
  const std::vector<ThemeRef>& Themes() const { return m_themes; }

  // Valid from creation on; none only in a scene with no theme at all.
  const ThemeRef& Current() const { return m_current; }

  // Makes `theme` current, saves its name and raises ThemeChanged; locked themes too. None is
  // an argument-null error "theme".
  void UpdateTheme(ThemeRef theme);
  // Removes every theme id's unlock key. Nothing changes until the next start.
  void LockAll();

  // after Current has been set and saved
  Event<> ThemeChanged;

 protected:
  void Awake() override;
  void Start() override;

 private:
  ThemeRef m_defaultTheme;
  std::vector<ThemeRef> m_themes;
  ThemeRef m_current;
};

}  // namespace vials
