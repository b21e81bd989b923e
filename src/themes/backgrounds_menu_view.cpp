/*
 * Builds one item view per entry and passes taps on them, and on the close button, to its own
 * subscribers. Setup fills m_items, OnEnable subscribes to what it finds there, and RefreshItems
 * later updates the same views by position.
 */
#include "themes/backgrounds_menu_view.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// An entry without a theme counts as not locked.
bool IsLocked(const BackgroundObject& entry) { return entry.themeReference && !entry.themeReference->Unlocked(); }

}  // namespace

void BackgroundsMenuView::Setup(const std::vector<BackgroundObject>& entries, const ThemeRef& current) {
  RefreshTheme(current);
  for (const Ref<BackgroundItemView>& item : m_items) {
    if (BackgroundItemView* view = item.Get()) view->Object().Destroy();
  }
  // Emptied before the early return below, so a missing template or grid leaves no references to
  // destroyed items.
  m_items.clear();
  vials::GridLayoutGroup* grid = m_gridLayoutGroup.Get();
  if (!m_itemViewTemplate || grid == nullptr) return;
  for (const BackgroundObject& entry : entries) {
    BackgroundItemView* item = GetScene().Instantiate(m_itemViewTemplate, &grid->GetNode());
    // The null test matters when `current` is null as well: an entry without a theme would
    // otherwise equal it and be framed.
    item->SetupItem(entry.backgroundPresentation, entry.themeReference != nullptr && entry.themeReference == current,
                    IsLocked(entry));
    m_items.emplace_back(item);
  }
}

void BackgroundsMenuView::RefreshTheme(const ThemeRef& theme) {
  if (!theme) return;
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(theme->boogalooFontAsset);
  if (Image* background = m_backgroundImage.Get()) background->SetSprite(theme->dialogsBackground);
}

void BackgroundsMenuView::RefreshItems(const std::vector<BackgroundObject>& entries, const ThemeRef& theme) {
  // Entry i belongs to item i, so the entries must keep the order given to Setup. The smaller size
  // bounds the loop: with 5 entries and 3 items, positions 0 to 2 are refreshed.
  const std::size_t count = std::min(entries.size(), m_items.size());
  for (std::size_t i = 0; i < count; ++i) {
    BackgroundItemView* item = m_items[i].Get();
    if (item == nullptr) continue;
    const BackgroundObject& entry = entries[i];
    item->SetupItem(entry.backgroundPresentation, entry.themeReference != nullptr && entry.themeReference == theme,
                    IsLocked(entry));
  }
}

void BackgroundsMenuView::OnEnable() {
  m_subscribedClose = m_closeButton;
  if (Button* close = m_subscribedClose.Get()) close->Clicked.Subscribe<&BackgroundsMenuView::OnCloseClicked>(this);
  // A copy, because Setup may clear and refill m_items before OnDisable runs.
  m_subscribedItems = m_items;
  for (const Ref<BackgroundItemView>& item : m_subscribedItems) {
    if (BackgroundItemView* view = item.Get()) view->Clicked.Subscribe<&BackgroundsMenuView::OnItemClicked>(this);
  }
}

void BackgroundsMenuView::OnDisable() {
  if (Button* close = m_subscribedClose.Get()) close->Clicked.Unsubscribe<&BackgroundsMenuView::OnCloseClicked>(this);
  for (const Ref<BackgroundItemView>& item : m_subscribedItems) {
    if (BackgroundItemView* view = item.Get()) view->Clicked.Unsubscribe<&BackgroundsMenuView::OnItemClicked>(this);
  }
  m_subscribedClose = nullptr;
  m_subscribedItems.clear();
}

// `sprite` refers to the copy made in BackgroundItemView::OnClicked, so it stays unchanged while
// handlers refresh that item.
void BackgroundsMenuView::OnItemClicked(const SpriteRef& sprite) {
  if (Clicked.HasHandlers()) Clicked.Raise(sprite);
}

void BackgroundsMenuView::OnCloseClicked() {
  if (Closed.HasHandlers()) Closed.Raise();
}

}  // namespace vials
