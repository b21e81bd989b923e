#pragma once
// TitleColorController: gives the labels over the board (the level title) the current theme's
// title colours, its fill and its outline, and follows every theme change.

#include <vector>

#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "themes/theme_controller.h"

namespace vials {

class TitleColorController : public Component {
 public:
  void SetThemeController(Ref<vials::ThemeController> controller) { m_themeController = std::move(controller); }
  std::vector<Ref<Text>>& Texts() { return m_texts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ApplyTheme();

  Ref<vials::ThemeController> m_themeController;
  Ref<vials::ThemeController> m_subscribed;  // the controller OnEnable subscribed to
  std::vector<Ref<Text>> m_texts;
};

}  // namespace vials
