/*
 * Stores the switch's state and, when a label is bound, renders it with the matching key.
 */
#include "flow/localize_toggle_view.h"

namespace vials {

void LocalizeToggleView::SetIsOn(bool isOn) {
  LocalizedText* label = m_localizeEvent.Get();
  if (label != nullptr) label->SetEnabled(false);
  m_isOn = isOn;
  if (label == nullptr) return;
  label->SetKey(m_isOn ? m_onKey : m_offKey);
  label->SetEnabled(true);
}

}  // namespace vials
