#pragma once
// BackgroundImageController: shows the current theme's background and, over it, its decorative
// picture (hidden for a theme without one). Both are world sprites behind the board: the
// interface canvases draw over the world, so the background cannot be one of their images.

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/sprite_renderer.h"
#include "themes/theme_controller.h"

namespace vials {

class BackgroundImageController : public Component {
 public:
  void SetBackground(Ref<SpriteRenderer> background) { m_background = std::move(background); }
  void SetThemeImage(Ref<SpriteRenderer> image) { m_theme_image = std::move(image); }
  void SetThemeController(Ref<vials::ThemeController> controller) { m_themeController = std::move(controller); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ApplyTheme();

  Ref<SpriteRenderer> m_background;
  Ref<SpriteRenderer> m_theme_image;
  Ref<vials::ThemeController> m_themeController;
  Ref<vials::ThemeController> m_subscribed;  // the controller OnEnable subscribed to
};

}  // namespace vials
