#include "themes/theme_reward.h"

#include "platform/errors.h"

namespace vials {

ThemeReward::ThemeReward(ThemeRef theme) : m_theme(std::move(theme)) {
  if (!m_theme) throw ArgumentNullError("theme");
}

}  // namespace vials
