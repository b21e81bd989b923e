#pragma once
// Small builders for the interface the scene makes in code: rectangles placed by anchor, images,
// labels in the game's text styles, and buttons with a picture, a tint and a label or icon.
// Positions are canvas units (1080 x 1920 reference), y up.

#include <string>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/sprite.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vials::ui {

// Where a rectangle hangs in its parent: the anchor point (both anchors) and its own pivot.
struct Anchor {
  Vector2 point;
  Vector2 pivot;
};
inline constexpr Anchor CENTRE{{0.5F, 0.5F}, {0.5F, 0.5F}};
inline constexpr Anchor TOP{{0.5F, 1.0F}, {0.5F, 0.5F}};
inline constexpr Anchor BOTTOM{{0.5F, 0.0F}, {0.5F, 0.5F}};
inline constexpr Anchor TOP_LEFT{{0.0F, 1.0F}, {0.5F, 0.5F}};
inline constexpr Anchor TOP_RIGHT{{1.0F, 1.0F}, {0.5F, 0.5F}};

// the game's colours for the interface
inline constexpr Color INK{0.20F, 0.18F, 0.30F, 1.0F};        // dialog text
inline constexpr Color INK_SOFT{0.42F, 0.40F, 0.52F, 1.0F};   // secondary text
inline constexpr Color SHADE{0.12F, 0.06F, 0.26F, 1.0F};      // the shadow behind dialogs: a deep violet

// A UI object at `position` from the anchor point, `size` across.
SceneObject& Box(Scene& scene, const std::string& name, Node* parent, Anchor anchor, Vector2 position, Vector2 size);
// A UI object filling its parent.
SceneObject& Stretch(Scene& scene, const std::string& name, Node* parent);

Image* AddImage(SceneObject& object, SpriteRef sprite, const Color& color = Color::White(), bool raycast = false);

// Text styles: a dark label on a dialog, a white one with a soft shadow on a coloured face, and
// the big outlined one over the game screen. Every label fits its box in every language: it
// shrinks, to FIT_FLOOR of its size before anything else gives, rather than leave the box. A
// dialog label wraps between words; a label on a coloured face (a title, a button) and the one
// over the board keep to one line.
inline constexpr double FIT_FLOOR = 0.6;
TextStyle DialogStyle(const FontAsset& font, double size);
TextStyle OnColorStyle(const FontAsset& font, double size);
TextStyle OverBoardStyle(const FontAsset& font, double size);
Text* AddText(SceneObject& object, const std::string& text, const TextStyle& style, const Color& color);

// A button: its face picture tinted `tint` (the target graphic), a label or an icon in it.
struct ButtonParts {
  Button* button = nullptr;
  Image* face = nullptr;
  Text* label = nullptr;  // none for an icon button
};
ButtonParts AddButton(Scene& scene, const std::string& name, Node* parent, Anchor anchor, Vector2 position,
                      Vector2 size, SpriteRef face, const Color& tint);
Text* AddButtonLabel(Scene& scene, ButtonParts& parts, const std::string& text, const TextStyle& style);
Image* AddIcon(Scene& scene, Node* parent, SpriteRef icon, Vector2 size);

}  // namespace vials::ui
