/*
 * Holds one line of text together with its editing state. Text from typing, Backspace and scripts
 * passes through Filtered and then Assign, which stores it, refreshes the label and optionally
 * raises ValueChanged. Focus is a separate flag: activating saves the text for Escape, and
 * deactivating raises EndEdit. The label's caret depends on that flag, so code that changes focus
 * must also call RefreshLabel.
 */
#include "platform/ui/input_field.h"

#include "platform/base/errors.h"

namespace vials {

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte,
// so broken text still advances).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string InputField::Filtered(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  int characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Capped at the bytes left, so a sequence cut off at the end of the text is not read past it.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string_view character = text.substr(i, length);
    i += length;
    if (m_characterLimit > 0 && characters >= m_characterLimit) break;
    const char c = character[0];
    bool accepted = false;
    if (m_contentType == ContentType::IntegerNumber) {
      // The minus is judged against what was accepted so far: "a-5" becomes "-5", while "5-3"
      // becomes "53".
      accepted = length == 1 && ((c >= '0' && c <= '9') || (c == '-' && out.empty()));
    } else {
      // One line: control characters (line breaks, tabs) are left out.
      accepted = !(length == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
    }
    if (!accepted) continue;
    out.append(character);
    ++characters;
  }
  return out;
}

void InputField::Assign(std::string text, bool notify) {
  // Unchanged text returns without refreshing the label, which is why callers that alter focus
  // refresh it themselves.
  if (text == m_text) return;
  m_text = std::move(text);
  RefreshLabel();
  if (notify) ValueChanged.Raise(m_text);
}

void InputField::SetText(std::string_view text) { Assign(Filtered(text), true); }

void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Filtered(text), false); }

void InputField::SubmitText(std::string_view text) {
  // Any ValueChanged is raised before EndEdit, and EndEdit carries the filtered text.
  SetText(text);
  m_focused = false;
  RefreshLabel();
  EndEdit.Raise(m_text);
}

void InputField::SetContentType(ContentType type) {
  m_contentType = type;
  // Filters the current text again under the new rule, without raising ValueChanged.
  SetTextWithoutNotify(m_text);
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0) throw ArgumentOutOfRangeError("limit");
  m_characterLimit = limit;
  SetTextWithoutNotify(m_text);
}

void InputField::SetTextComponent(Ref<Text> text) {
  m_textComponent = std::move(text);
  RefreshLabel();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
  m_placeholder = std::move(placeholder);
  RefreshLabel();
}

void InputField::ActivateInputField() {
  // A click and a selection can both activate the field; the focus check keeps the second from
  // overwriting the text saved for Escape.
  if (m_focused || !IsInteractable()) return;
  m_focused = true;
  m_textBeforeEdit = m_text;
  RefreshLabel();
}

void InputField::DeactivateInputField() {
  if (!m_focused) return;
  m_focused = false;
  RefreshLabel();
  EndEdit.Raise(m_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!AcceptsText()) return;
  // The whole result is filtered, not just the addition, so the limit and the leading minus are
  // judged in context.
  std::string next = m_text;
  next.append(utf8);
  SetText(next);
}

void InputField::OnEditKey(EditKey key) {
  if (!AcceptsText()) return;
  switch (key) {
    case EditKey::Backspace: {
      if (m_text.empty()) return;
      // Steps back over continuation bytes to remove a whole character: for "é", bytes C3 A9, cut
      // moves from 1 to 0.
      std::size_t cut = m_text.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80) --cut;
      SetText(std::string_view(m_text).substr(0, cut));
      return;
    }
    case EditKey::Enter:
      DeactivateInputField();
      return;
    case EditKey::Escape:
      // With focus already cleared, a later deselection raises no EndEdit. Restoring the text
      // still raises ValueChanged if it differs.
      m_focused = false;
      SetText(m_textBeforeEdit);
      // Needed when the text was not edited: SetText then returns early and the caret would stay.
      RefreshLabel();
      return;
  }
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  RefreshLabel();
}

void InputField::OnDisable() {
  // A hidden field stops editing quietly: nothing is confirmed by closing its panel.
  m_focused = false;
  Selectable::OnDisable();
  RefreshLabel();
}

void InputField::RefreshLabel() {
  if (Text* label = m_textComponent.Get()) label->SetText(m_focused ? m_text + "|" : m_text);
  // Depends on the text alone, so a focused empty field shows both caret and placeholder.
  if (Graphic* placeholder = m_placeholder.Get()) placeholder->SetEnabled(m_text.empty());
}

}  // namespace vials
