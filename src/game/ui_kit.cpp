/*
 * Builds pieces of the interface as scene objects: a builder creates a UI object and sets its
 * rectangle, or adds a component to one it is given. The button, label and icon builders go
 * through Box, AddImage and AddText, so placing and raycast settings are decided there. All text
 * styles start from DialogStyle. AddButton comes before AddButtonLabel, which finds the button
 * through the parts it is handed.
 */
#include "game/ui_kit.h"

#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace vials::ui {

// Both anchors share one point, so the size delta is the rectangle's whole size. With TOP_LEFT, a
// position of {100, -100} puts the centre 100 units in from both edges.
SceneObject& Box(Scene& scene, const std::string& name, Node* parent, Anchor anchor, Vector2 position, Vector2 size) {
  SceneObject& object = scene.CreateUiObject(name, parent);
  RectNode& rect = *object.GetNode().AsRect();
  rect.SetAnchorMin(anchor.point);
  rect.SetAnchorMax(anchor.point);
  rect.SetPivot(anchor.pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return object;
}

SceneObject& Stretch(Scene& scene, const std::string& name, Node* parent) {
  SceneObject& object = scene.CreateUiObject(name, parent);
  RectNode& rect = *object.GetNode().AsRect();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5F, 0.5F});
  rect.SetAnchoredPosition({0, 0});
  // With the anchors on opposite corners this is added to the parent's size, so zero fills it
  // exactly.
  rect.SetSizeDelta({0, 0});
  return object;
}

Image* AddImage(SceneObject& object, SpriteRef sprite, const Color& color, bool raycast) {
  auto* image = object.AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

TextStyle DialogStyle(const FontAsset& font, double size) {
  TextStyle style;
  style.font = font;
  style.size = size;
  style.minSize = size * FIT_FLOOR;
  return style;
}

TextStyle OnColorStyle(const FontAsset& font, double size) {
  TextStyle style = DialogStyle(font, size);
  style.wrap = false;
  // Y runs up, so the negative offset drops the shadow: 3 units at size 50.
  style.shadowOffset = {0.0, -size * 0.06};
  style.shadowColor = Color{0.1F, 0.06F, 0.2F, 0.35F};
  return style;
}

TextStyle OverBoardStyle(const FontAsset& font, double size) {
  TextStyle style = DialogStyle(font, size);
  style.wrap = false;
  style.outlineWidth = size * 0.045;
  style.outlineColor = Color{0.16F, 0.12F, 0.28F, 0.55F};
  style.shadowOffset = {0.0, -size * 0.07};
  style.shadowColor = Color{0.08F, 0.05F, 0.18F, 0.35F};
  return style;
}

Text* AddText(SceneObject& object, const std::string& text, const TextStyle& style, const Color& color) {
  auto* label = object.AddComponent<Text>();
  label->SetStyle(style);
  label->SetText(text);
  label->SetColor(color);
  // A press on a button's text has to reach the face behind it.
  label->SetRaycastTarget(false);
  return label;
}

ButtonParts AddButton(Scene& scene, const std::string& name, Node* parent, Anchor anchor, Vector2 position,
                      Vector2 size, SpriteRef face, const Color& tint) {
  ButtonParts parts;
  SceneObject& object = Box(scene, name, parent, anchor, position, size);
  // The face must take raycasts, against AddImage's default, since the label does not.
  parts.face = AddImage(object, std::move(face), tint, true);
  parts.button = object.AddComponent<Button>();
  parts.button->SetTargetGraphic(parts.face);
  return parts;
}

Text* AddButtonLabel(Scene& scene, ButtonParts& parts, const std::string& text, const TextStyle& style) {
  Node& node = parts.button->GetNode();
  // This is the full size because Box placed the button. A 200 x 100 button gives a 180 x 80 label
  // box, raised by 3.
  const Vector2 size = node.AsRect()->SizeDelta();
  // a little above the middle: the face's lower edge is its shadow
  SceneObject& label = Box(scene, "Label", &node, CENTRE, {0, size.y * 0.03F}, {size.x * 0.9F, size.y * 0.8F});
  parts.label = AddText(label, text, style, Color::White());
  return parts.label;
}

Image* AddIcon(Scene& scene, Node* parent, SpriteRef icon, Vector2 size) {
  SceneObject& object = Box(scene, "Icon", parent, CENTRE, {0, 0}, size);
  Image* image = AddImage(object, std::move(icon));
  image->SetPreserveAspect(true);
  return image;
}

}  // namespace vials::ui
