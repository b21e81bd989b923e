#pragma once
// LocalizeDropdownView: the language list. Once the localization tables are ready it lists
// every locale by its own name and shows the selected one; choosing an entry selects that
// locale.

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "platform/ui/dropdown.h"

namespace vials {

class Localization;

class LocalizeDropdownView : public Component {
 public:
  void SetDropdown(Ref<Dropdown> dropdown) { m_dropdown = std::move(dropdown); }
  // The tables it lists; none: Localization::Current().
  void SetLocalization(Localization* localization) { m_localization = localization; }

  // Selects entry `index` of the available locales; an index outside the list changes nothing.
  void LocaleSelected(int index);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Routine FillRoutine();
  Localization& Tables() const;

  Ref<Dropdown> m_dropdown;
  Ref<Dropdown> m_subscribed;
  Localization* m_localization = nullptr;
};

}  // namespace vials
