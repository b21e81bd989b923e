/*
 * Keeps a chosen index into a list of options and builds the pop-up list from scratch each time it
 * opens. Show puts a blocker under the enclosing canvas, the list under the blocker and the rows
 * under the list. A click on a row goes back through ChooseItem, which hides the list and then
 * sets the value; a click on the blocker just hides it. The blocker reference doubles as the open
 * state, so Show does nothing while it is set.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace vials {

namespace {

// The search starts at the node itself and passes over disabled canvases, so the nearest enabled
// one wins.
Canvas* EnclosingCanvas(const Node& node) {
  for (const Node* current = &node; current != nullptr; current = current->Parent()) {
    if (auto* canvas = current->Object().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

// The node's rectangle as an axis-aligned box in `space`'s local units.
Rect BoundsIn(const RectNode& rect, const Node& space) {
  // All four corners are converted, because a rotated control may have its extremes at any of
  // them.
  Vector3 corners[4];
  rect.WorldCorners(corners);
  Vector2 min{1e30F, 1e30F};
  Vector2 max{-1e30F, -1e30F};
  for (const Vector3& corner : corners) {
    const Vector3 local = space.InverseTransformPoint(corner);
    min = {std::min(min.x, local.x), std::min(min.y, local.y)};
    max = {std::max(max.x, local.x), std::max(max.y, local.y)};
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

RectNode& Stretch(SceneObject& object, const Vector2& sizeDelta = {0, 0}) {
  RectNode& rect = *object.GetNode().AsRect();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta(sizeDelta);
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

}  // namespace

// [SECTION] options and value

TextStyle Dropdown::DefaultItemStyle() {
  TextStyle style;
  style.color = Color(0.12F, 0.12F, 0.15F);
  style.horizontal = TextAlignH::Left;
  return style;
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
  m_options = std::move(options);
  // A shorter list pulls the value in: value 5 with three new options becomes 2, and no event is
  // raised.
  m_value = Clamped(m_value);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) m_options.push_back({text});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_options.clear();
  m_value = 0;
  RefreshShownValue();
}

int Dropdown::Clamped(int value) const {
  // Must come first: with no options the upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  if (m_options.empty()) return 0;
  return std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::SetValue(int value) {
  const int clamped = Clamped(value);
  // Compared after clamping, so asking for 9 when the last option, 2, is already chosen raises
  // nothing.
  if (clamped == m_value) return;
  SetValueWithoutNotify(clamped);
  ValueChanged.Raise(m_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
  m_value = Clamped(value);
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Ref<Text> caption) {
  m_captionText = std::move(caption);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = m_captionText.Get();
  if (caption == nullptr) return;
  // Options() lets callers shrink the list in place, so the value may lie outside it here; the
  // caption is then blank.
  const bool inside = m_value >= 0 && m_value < static_cast<int>(m_options.size());
  caption->SetText(inside ? m_options[static_cast<std::size_t>(m_value)].text : std::string());
}

// [SECTION] the list

bool Dropdown::IsExpanded() const { return static_cast<bool>(m_blocker); }

SceneObject* Dropdown::ListObject() const { return m_list.Get(); }

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable() || m_options.empty()) return;
  Canvas* canvas = EnclosingCanvas(GetNode());
  RectNode* own = GetNode().AsRect();
  if (canvas == nullptr || own == nullptr) return;  // nowhere to open over
  Scene& scene = GetScene();
  Node& canvasNode = canvas->GetNode();
  const Rect bounds = BoundsIn(*own, canvasNode);
  const Rect canvasRect = canvasNode.AsRect() != nullptr ? canvasNode.AsRect()->LocalRect() : Rect{};

  // Over everything else on the canvas: a click outside the rows lands on it and closes the list.
  SceneObject& blocker = scene.CreateUiObject("Dropdown Blocker", &canvasNode);
  Stretch(blocker);
  blocker.AddComponent<Image>()->SetColor(Color::Clear());
  blocker.AddComponent<DropdownBlocker>(Ref<Dropdown>(this));

  const float height = m_itemHeight * static_cast<float>(m_options.size());
  // Opens above only when the list does not fit below and does fit above; if neither fits, below
  // wins. On a canvas from 0 to 1920, a control at y 200, 100 high, with three 100-unit rows would
  // reach -100 below, but 600 above, so it opens above.
  const bool below = bounds.y - height >= canvasRect.y || bounds.y + bounds.height + height > canvasRect.y + canvasRect.height;
  SceneObject& list = scene.CreateUiObject("Dropdown List", &blocker.GetNode());
  RectNode& listRect = *list.GetNode().AsRect();
  listRect.SetAnchorMin({0, 0});
  listRect.SetAnchorMax({0, 0});
  // The pivot is the list edge that touches the control: its top when opening below, its bottom
  // when opening above.
  listRect.SetPivot({0, below ? 1.0F : 0.0F});
  // The blocker fills the canvas, so its bottom-left anchor is the canvas origin.
  listRect.SetAnchoredPosition({bounds.x - canvasRect.x, (below ? bounds.y : bounds.y + bounds.height) - canvasRect.y});
  listRect.SetSizeDelta({bounds.width, height});
  auto* background = list.AddComponent<Image>();
  background->SetSprite(m_listSprite);
  background->SetColor(m_listColor);

  for (std::size_t i = 0; i < m_options.size(); ++i) {
    SceneObject& row = scene.CreateUiObject("Item " + std::to_string(i), &list.GetNode());
    RectNode& rowRect = *row.GetNode().AsRect();
    rowRect.SetAnchorMin({0, 1});
    rowRect.SetAnchorMax({1, 1});
    rowRect.SetPivot({0.5F, 1});
    // Offsets run down from the list's top edge, hence the minus: with 100-unit rows, row 2 sits
    // at -200.
    rowRect.SetAnchoredPosition({0, -m_itemHeight * static_cast<float>(i)});
    rowRect.SetSizeDelta({0, m_itemHeight});
    auto* rowImage = row.AddComponent<Image>();
    // The chosen row stands out a little; the rows are otherwise see-through over the list.
    rowImage->SetColor(static_cast<int>(i) == m_value ? Color(0, 0, 0, 0.12F) : Color::Clear());
    row.AddComponent<DropdownItem>(Ref<Dropdown>(this), static_cast<int>(i));
    SceneObject& label = scene.CreateUiObject("Item Label", &row.GetNode());
    // The negative size delta makes the label narrower than its row, by 40 units for a 100-unit
    // row.
    Stretch(label, {-m_itemHeight * 0.4F, 0});
    auto* text = label.AddComponent<Text>();
    text->SetStyle(m_itemStyle);
    text->SetColor(m_itemStyle.color);
    text->SetText(m_options[i].text);
    // Lets the click reach the row's image, whose object carries the DropdownItem.
    text->SetRaycastTarget(false);
  }
  m_blocker = Ref<SceneObject>(&blocker);
  m_list = Ref<SceneObject>(&list);
}

void Dropdown::Hide() {
  SceneObject* blocker = m_blocker.Get();
  // Both references are dropped before the destruction, so IsExpanded() is already false by then.
  // The list is a descendant of the blocker, hence the single Destroy.
  m_blocker = nullptr;
  m_list = nullptr;
  if (blocker != nullptr) blocker->Destroy();
}

void Dropdown::ChooseItem(int index) {
  // Closing first means ValueChanged handlers find the list closed and can call Show again.
  Hide();
  SetValue(index);
}

void Dropdown::OnDisable() {
  // The list hangs under the canvas, not under this control, so it has to be closed explicitly.
  Hide();
  Selectable::OnDisable();
}

void DropdownItem::OnPointerClick(PointerEventData&) {
  if (Dropdown* owner = m_owner.Get(); owner != nullptr && IsInteractable()) owner->ChooseItem(m_index);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
  if (Dropdown* owner = m_owner.Get()) owner->Hide();
}

}  // namespace vials
