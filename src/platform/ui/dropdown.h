#pragma once
// Dropdown: a choice among text options. The caption label shows the chosen option; a click
// opens a list of the options over the canvas (below the control, or above it when there is
// no room below), a click on an option chooses it and closes the list, a click anywhere else
// closes it. Every change of the value raises ValueChanged, except through
// SetValueWithoutNotify.

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace vials {

class SceneObject;

struct DropdownOption {
  std::string text;
};

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  // The options; after changing the list in place call RefreshShownValue.
  std::vector<DropdownOption>& Options() { return m_options; }
  const std::vector<DropdownOption>& Options() const { return m_options; }
  // Replaces the options; the value is kept inside the new list without notifying.
  void SetOptions(std::vector<DropdownOption> options);
  void AddOptions(const std::vector<std::string>& texts);
  // No options, value 0, without notifying.
  void ClearOptions();

  int Value() const { return m_value; }
  // Clamped to the options (0 while there are none); raises ValueChanged when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  Event<int> ValueChanged;

  Text* CaptionText() const { return m_captionText.Get(); }
  void SetCaptionText(Ref<Text> caption);
  // Shows the chosen option's text in the caption.
  void RefreshShownValue();

  // the list
  void Show();
  void Hide();
  bool IsExpanded() const;
  // Look of the list: its background, one row's height in canvas units, the rows' label style.
  void SetListSprite(SpriteRef sprite) { m_listSprite = std::move(sprite); }
  void SetListColor(const Color& color) { m_listColor = color; }
  void SetItemHeight(float height) { m_itemHeight = height; }
  float ItemHeight() const { return m_itemHeight; }
  void SetItemTextStyle(const TextStyle& style) { m_itemStyle = style; }
  // The object holding the open list's rows (none while closed), for scripts and tests.
  SceneObject* ListObject() const;

  void OnPointerClick(PointerEventData& data) override;

  // Called by a row of the open list.
  void ChooseItem(int index);

 protected:
  void OnDisable() override;

 private:
  static TextStyle DefaultItemStyle();
  int Clamped(int value) const;

  std::vector<DropdownOption> m_options;
  int m_value = 0;
  Ref<Text> m_captionText;
  // the open list: a transparent blocker over the whole canvas, the rows inside it
  Ref<SceneObject> m_blocker;
  Ref<SceneObject> m_list;
  SpriteRef m_listSprite;
  Color m_listColor = Color::White();
  float m_itemHeight = 100.0F;
  TextStyle m_itemStyle = DefaultItemStyle();
};

// One row of an open dropdown list.
class DropdownItem : public Selectable, public PointerClickHandler {
 public:
  DropdownItem(Ref<Dropdown> owner, int index) : m_owner(std::move(owner)), m_index(index) {}
  int Index() const { return m_index; }
  void OnPointerClick(PointerEventData& data) override;

 private:
  Ref<Dropdown> m_owner;
  int m_index;
};

// Closes an open dropdown list when the pointer clicks outside it.
class DropdownBlocker : public Component, public PointerClickHandler {
 public:
  explicit DropdownBlocker(Ref<Dropdown> owner) : m_owner(std::move(owner)) {}
  void OnPointerClick(PointerEventData& data) override;

 private:
  Ref<Dropdown> m_owner;
};

}  // namespace vials
