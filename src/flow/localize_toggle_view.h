#pragma once
// LocalizeToggleView: the localized title of an on/off switch ("Sound on" / "Sound off"). Each
// set of IsOn disables the localized label, stores the value, points the label at the matching
// key and enables it again, so it renders the new state in the selected locale.

#include <string>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/localized_text.h"

namespace vials {

class LocalizeToggleView : public Component {
 public:
  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool isOn);

  // editor values
  void SetLocalizeEvent(Ref<LocalizedText> localizeEvent) { m_localizeEvent = std::move(localizeEvent); }
  void SetKeys(std::string onKey, std::string offKey) {
    m_onKey = std::move(onKey);
    m_offKey = std::move(offKey);
  }

 private:
  bool m_isOn = false;
  Ref<LocalizedText> m_localizeEvent;
  std::string m_onKey;
  std::string m_offKey;
};

}  // namespace vials
