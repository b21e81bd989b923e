/*
 * Links the dialog, the theme controller and the reward events. Awake makes the dialog, OnEnable
 * subscribes to it, and a tap comes back as a sprite that is matched to an entry. An unlocked
 * entry goes straight to ApplyTheme; a locked one goes out as a request and reaches ApplyTheme
 * through OnRewardReceived.
 */
#include "themes/backgrounds_collection_controller.h"

#include "core/event_bus.h"
#include "core/event_trace.h"
#include "generation/app_settings.h"
#include "platform/scene/scene_object.h"
#include "themes/theme_reward.h"

namespace vials {

void BackgroundsCollectionController::Awake() {
  vials::Canvas* canvas = m_canvas.Get();
  // With no template or canvas m_menu stays empty, and the methods below skip the dialog.
  if (!m_backgroundsMenuTemplate || canvas == nullptr) return;
  BackgroundsMenuView* menu = GetScene().Instantiate(m_backgroundsMenuTemplate, &canvas->GetNode());
  menu->Object().SetActive(false);
  m_menu = menu;
}

void BackgroundsCollectionController::OnEnable() {
  m_subscribedMenu = m_menu;
  if (BackgroundsMenuView* menu = m_subscribedMenu.Get()) {
    menu->Clicked.Subscribe<&BackgroundsCollectionController::OnItemSelected>(this);
    menu->Closed.Subscribe<&BackgroundsCollectionController::HideMenu>(this);
  }
  EventBus<AdsRewarEarnedEvent>::Subscribe<&BackgroundsCollectionController::OnRewardReceived>(this);
}

void BackgroundsCollectionController::OnDisable() {
  if (BackgroundsMenuView* menu = m_subscribedMenu.Get()) {
    menu->Clicked.Unsubscribe<&BackgroundsCollectionController::OnItemSelected>(this);
    menu->Closed.Unsubscribe<&BackgroundsCollectionController::HideMenu>(this);
  }
  m_subscribedMenu = nullptr;
  EventBus<AdsRewarEarnedEvent>::Unsubscribe<&BackgroundsCollectionController::OnRewardReceived>(this);
}

void BackgroundsCollectionController::ShowBackgroundsCollection() {
  if (vials::Canvas* canvas = m_canvas.Get()) canvas->Object().SetActive(true);
  BackgroundsMenuView* menu = m_menu.Get();
  if (menu == nullptr) return;
  const vials::ThemeController* themes = m_themeController.Get();
  // Setup comes before activation because the dialog's OnEnable subscribes to the items that exist
  // at that moment. A null theme leaves the dialog's looks as they are and frames no item.
  menu->Setup(m_backgroundObjects, themes != nullptr ? themes->Current() : nullptr);
  menu->Object().SetActive(true);
}

void BackgroundsCollectionController::CloseBackgroundsCollection() {
  if (vials::Canvas* canvas = m_canvas.Get()) canvas->Object().SetActive(false);
  if (BackgroundsMenuView* menu = m_menu.Get()) menu->Object().SetActive(false);
}

void BackgroundsCollectionController::HideMenu() {
  CloseBackgroundsCollection();
  if (SettingsMenuHost* host = m_menuController.Get()) host->ShowMenu();
}

void BackgroundsCollectionController::OnItemSelected(const SpriteRef& sprite) {
  // The first entry showing this very picture: two entries with one picture resolve to the first.
  const BackgroundObject* entry = nullptr;
  for (const BackgroundObject& candidate : m_backgroundObjects) {
    if (candidate.backgroundPresentation == sprite) {
      entry = &candidate;
      break;
    }
  }
  // An entry without a theme has a place in the grid, but a tap on it does nothing.
  if (entry == nullptr || !entry->themeReference) return;
  const ThemeRef theme = entry->themeReference;
  if (theme->Unlocked()) {
    ApplyTheme(theme);
    return;
  }
  // Answered within the raise: OnRewardReceived unlocks and applies it before this returns.
  RewardedAdsRequest request(AdsRewardType::Background, std::make_shared<ThemeReward>(theme));
  RaiseTraced(request);
}

// The dialog is given the theme directly, so its frame and looks follow the choice even when there
// is no theme controller.
void BackgroundsCollectionController::ApplyTheme(const ThemeRef& theme) {
  if (vials::ThemeController* themes = m_themeController.Get()) themes->UpdateTheme(theme);
  if (BackgroundsMenuView* menu = m_menu.Get()) {
    menu->RefreshTheme(theme);
    menu->RefreshItems(m_backgroundObjects, theme);
  }
}

void BackgroundsCollectionController::OnRewardReceived(AdsRewarEarnedEvent& reward) {
  if (reward.RewardType() != AdsRewardType::Background) return;
  // The cast gives null both for absent reward data and for data of another type, so one test
  // covers both.
  const auto* themeReward = dynamic_cast<const ThemeReward*>(reward.RewardData().get());
  if (themeReward == nullptr) return;
  // Held here: the handlers below may drop the last other reference to the reward.
  const ThemeRef theme = themeReward->Theme();
  AppSettings::UnlockTheme(theme->Id());
  // This has to precede ApplyTheme: RefreshItems there reads Unlocked() of the entries, and would
  // still pass this one as locked.
  theme->ForceUnlock();
  ApplyTheme(theme);
}

}  // namespace vials
