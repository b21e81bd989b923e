/*
 * Holds the theme of a reward and refuses an empty one.
 */
#include "themes/theme_reward.h"

#include "platform/base/errors.h"

namespace vials {

ThemeReward::ThemeReward(ThemeRef theme) : m_theme(std::move(theme)) {
  if (!m_theme) throw ArgumentNullError("theme");
}

}  // namespace vials
