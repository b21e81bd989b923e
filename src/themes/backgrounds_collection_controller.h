#pragma once
// BackgroundsCollectionController: the backgrounds collection. It clones its dialog once, on
// creation, and then only shows and hides it. A tap on an unlocked picture applies its theme; a
// locked one is asked for as a reward on the event bus, and the reward service answers inside
// that raise, so the theme is unlocked for good, stored and applied within the same tap. Closing
// the dialog brings the settings menu back.

#include <vector>

#include "core/events.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "themes/background_object.h"
#include "themes/backgrounds_collection.h"
#include "themes/backgrounds_menu_view.h"
#include "themes/theme_controller.h"

namespace vials {

class BackgroundsCollectionController : public Component, public BackgroundsCollection {
 public:
  // editor values
  void SetBackgroundsMenuTemplate(Template<BackgroundsMenuView> menuTemplate) {
    m_backgroundsMenuTemplate = std::move(menuTemplate);
  }
  // the entries, in grid order
  std::vector<BackgroundObject>& BackgroundObjects() { return m_backgroundObjects; }
  const std::vector<BackgroundObject>& BackgroundObjects() const { return m_backgroundObjects; }
  void SetCanvas(Ref<vials::Canvas> canvas) { m_canvas = std::move(canvas); }
  void SetThemeController(Ref<vials::ThemeController> controller) { m_themeController = std::move(controller); }
  // the game flow, which shows the settings menu again when the dialog closes
  void SetMenuController(Ref<SettingsMenuHost> host) { m_menuController = std::move(host); }

  // The dialog, cloned on creation and inactive while the collection is closed; none without a
  // template.
  BackgroundsMenuView* Menu() const { return m_menu.Get(); }

  // Opens the dialog on the current theme.
  void ShowBackgroundsCollection() override;
  void CloseBackgroundsCollection() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HideMenu();
  void OnItemSelected(const SpriteRef& sprite);
  void ApplyTheme(const ThemeRef& theme);
  void OnRewardReceived(AdsRewarEarnedEvent& reward);

  Template<BackgroundsMenuView> m_backgroundsMenuTemplate;
  std::vector<BackgroundObject> m_backgroundObjects;
  Ref<vials::Canvas> m_canvas;
  Ref<vials::ThemeController> m_themeController;
  Ref<SettingsMenuHost> m_menuController;
  Ref<BackgroundsMenuView> m_menu;

  Ref<BackgroundsMenuView> m_subscribedMenu;
};

}  // namespace vials
