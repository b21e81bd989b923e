#pragma once
// InputField: a one-line text entry. A click (or the selection) focuses it; while focused, text
// typed on the backend arrives through the input system, Backspace removes the last character,
// Enter or losing the selection ends the edit (EndEdit with the text) and Escape cancels it
// (the text goes back to what it was, no EndEdit). The integer content type accepts digits and
// one leading minus sign, from typing and from SetText alike.
//
// The text label shows the text (and a caret while focused); the placeholder shows while the
// text is empty.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace vials {

enum class ContentType { Standard, IntegerNumber };

class InputField : public Selectable, public PointerClickHandler, public TextInputHandler {
 public:
  const std::string& GetText() const { return m_text; }
  // Filtered by the content type and the character limit; ValueChanged when it changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // Sets the text and ends the edit as if typed and confirmed (scripts, tests): EndEdit always.
  void SubmitText(std::string_view text);

  ContentType GetContentType() const { return m_contentType; }
  void SetContentType(ContentType type);
  // In characters (code points); 0: no limit.
  int CharacterLimit() const { return m_characterLimit; }
  void SetCharacterLimit(int limit);

  Text* TextComponent() const { return m_textComponent.Get(); }
  void SetTextComponent(Ref<Text> text);
  Graphic* Placeholder() const { return m_placeholder.Get(); }
  void SetPlaceholder(Ref<Graphic> placeholder);

  bool IsFocused() const { return m_focused; }
  // Starts an edit (nothing while not interactable).
  void ActivateInputField();
  // Ends the edit: EndEdit with the text, when it was focused.
  void DeactivateInputField();

  Event<const std::string&> ValueChanged;
  Event<const std::string&> EndEdit;

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  bool AcceptsText() const override { return m_focused && IsInteractable(); }
  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(EditKey key) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // `text` cut to what the content type and the limit accept.
  std::string Filtered(std::string_view text) const;
  void Assign(std::string text, bool notify);
  void RefreshLabel();

  std::string m_text;
  std::string m_textBeforeEdit;  // Escape restores it
  Ref<Text> m_textComponent;
  Ref<Graphic> m_placeholder;
  ContentType m_contentType = ContentType::Standard;
  int m_characterLimit = 0;
  bool m_focused = false;
};

}  // namespace vials
