/*
 * Each render goes through Refresh, which joins the stored key and arguments with the current
 * tables and writes to the label. A new key or argument list renders at once only while the
 * component is active and enabled; a new source or label waits for the next render.
 */
#include "platform/ui/localized_text.h"

#include "platform/services/localization.h"

namespace vials {

void LocalizedText::SetKey(std::string key) {
  m_key = std::move(key);
  if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::SetArguments(std::vector<std::string> arguments) {
  m_arguments = std::move(arguments);
  if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::SetArgumentSource(const ArgumentSource& source) { m_source = source; }

void LocalizedText::ClearArgumentSource() { m_source.reset(); }

Text* LocalizedText::Label() const {
  if (Text* label = m_label.Get()) return label;
  return HasObject() ? GetComponent<Text>() : nullptr;
}

void LocalizedText::SetLabel(Ref<Text> label) { m_label = std::move(label); }

Localization& LocalizedText::GetLocalization() const {
  return m_localization != nullptr ? *m_localization : Localization::Current();
}

void LocalizedText::SetLocalization(Localization* localization) {
  // Read before Unfollow clears it: non-null means a subscription exists and must move to the new
  // tables.
  const bool live = m_subscribed != nullptr;
  Unfollow();
  m_localization = localization;
  if (live) {
    Follow();
    Refresh();
  }
}

void LocalizedText::Refresh() {
  Text* label = Label();
  if (label == nullptr) return;
  // Starting again from the fixed list keeps the source's earlier additions from piling up across
  // renders.
  m_resolved.assign(m_arguments.begin(), m_arguments.end());
  if (m_source) (*m_source)(m_resolved);
  label->SetText(GetLocalization().Get(m_key, m_resolved));
}

void LocalizedText::Follow() {
  m_subscribed = &GetLocalization();
  m_subscribed->SelectedLocaleChanged.Subscribe<&LocalizedText::Refresh>(this);
}

void LocalizedText::Unfollow() {
  if (m_subscribed != nullptr) m_subscribed->SelectedLocaleChanged.Unsubscribe<&LocalizedText::Refresh>(this);
  m_subscribed = nullptr;
}

void LocalizedText::OnEnable() {
  Follow();
  Refresh();
}

void LocalizedText::OnDisable() { Unfollow(); }

}  // namespace vials
