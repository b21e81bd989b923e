#pragma once
// ThemeReward: the reward data of a Background reward, the theme to unlock. The request and the
// reward event carry the same object, so the collection finds its theme in the answer.

#include "core/events.h"
#include "themes/theme_controller.h"

namespace vials {

class ThemeReward : public IRewardData {
 public:
  // None is an argument-null error "theme".
  explicit ThemeReward(ThemeRef theme);

  const ThemeRef& Theme() const { return m_theme; }

 private:
  const ThemeRef m_theme;
};

}  // namespace vials
