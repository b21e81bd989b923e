/*
 * Fills a dropdown with the locales once the tables are ready, and turns a chosen index back into
 * a locale code. Entries are built in the order of Locales(), and LocaleSelected relies on that
 * same order.
 */
#include "flow/localize_dropdown_view.h"

#include "platform/services/localization.h"

namespace vials {

Localization& LocalizeDropdownView::Tables() const {
  return m_localization != nullptr ? *m_localization : Localization::Current();
}

void LocalizeDropdownView::OnEnable() {
  // Remembered so that OnDisable unsubscribes from this very dropdown, even if SetDropdown has
  // replaced it meanwhile.
  m_subscribed = m_dropdown;
  if (Dropdown* dropdown = m_subscribed.Get()) dropdown->ValueChanged.Subscribe<&LocalizeDropdownView::LocaleSelected>(this);
}

void LocalizeDropdownView::OnDisable() {
  if (Dropdown* dropdown = m_subscribed.Get()) dropdown->ValueChanged.Unsubscribe<&LocalizeDropdownView::LocaleSelected>(this);
  m_subscribed = nullptr;
}

void LocalizeDropdownView::Start() { StartRoutine(FillRoutine()); }

Routine LocalizeDropdownView::FillRoutine() {
  while (!Tables().IsReady()) co_await NextFrame{};
  // Looked up after the wait, since the reference can change while the routine is suspended.
  Dropdown* dropdown = m_dropdown.Get();
  if (dropdown == nullptr) co_return;
  const Localization& tables = Tables();
  std::vector<DropdownOption> options;
  // Entry 0 stays selected when no locale has the selected code.
  int selected = 0;
  for (std::size_t i = 0; i < tables.Locales().size(); ++i) {
    options.push_back({tables.Locales()[i].name});
    if (tables.Locales()[i].code == tables.SelectedLocale()) selected = static_cast<int>(i);
  }
  dropdown->SetOptions(std::move(options));
  dropdown->SetValue(selected);
}

void LocalizeDropdownView::LocaleSelected(int index) {
  Localization& tables = Tables();
  if (index < 0 || static_cast<std::size_t>(index) >= tables.Locales().size()) return;
  tables.SelectLocale(tables.Locales()[static_cast<std::size_t>(index)].code);
}

}  // namespace vials
