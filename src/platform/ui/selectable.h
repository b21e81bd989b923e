#pragma once
// Selectable: the base of the controls (button, toggle, input field, dropdown). It follows the
// pointer (inside, pressed) and the selection, and shows its state on its target graphic: the
// state's tint from the colour block, and on an image target the state's sprite from the sprite
// state when one is set (the image's own sprite is the normal picture).
//
// State shown, first that applies: disabled (not interactable, or in a canvas out of play),
// pressed (pointer down and inside), highlighted (pointer inside), selected, normal.

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/input/pointer.h"
#include "platform/base/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace vials {

class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted = Color::White();
  Color pressed{0.85F, 0.85F, 0.85F, 1.0F};
  Color selected = Color::White();
  Color disabled{0.78F, 0.78F, 0.78F, 0.5F};

  // Every state white: the target keeps its own colour.
  static ColorBlock None() { return {Color::White(), Color::White(), Color::White(), Color::White(), Color::White()}; }
  const Color& For(SelectionState state) const;
};

// Pictures for the states other than normal; an unset one shows the image's own sprite.
struct SpriteState {
  SpriteRef highlighted;
  SpriteRef pressed;
  SpriteRef selected;
  SpriteRef disabled;

  const SpriteRef& For(SelectionState state) const;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler {
 public:
  // its own state, which its owner sets
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable);
  // Interactable, its object active, the component enabled and its canvas in play.
  bool IsInteractable() const { return m_interactable && IsActiveAndEnabled() && CanvasInPlay(); }

  // The graphic that shows the state; unless set, the first graphic of the object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Ref<Graphic> graphic);
  // The target when it is an image (sprite swap applies only to images).
  Image* TargetImage() const;

  const ColorBlock& Colors() const { return m_colors; }
  void SetColors(const ColorBlock& colors);
  const vials::SpriteState& GetSpriteState() const { return m_spriteState; }
  void SetSpriteState(const vials::SpriteState& state);

  SelectionState CurrentState() const;
  bool IsPointerInside() const { return m_pointerInside; }
  bool IsPointerDown() const { return m_pointerDown; }
  bool IsSelected() const { return m_selected; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  // Subclasses that override these call them first.
  void OnEnable() override;
  void OnDisable() override;

  // Shows the current state on the target graphic.
  void RefreshVisual();

 private:
  friend class Canvas;  // refreshes its controls when it goes out of play and back
  // The canvas it is drawn in takes the pointer (or it has none).
  bool CanvasInPlay() const;

  Ref<Graphic> m_targetGraphic;
  ColorBlock m_colors;
  vials::SpriteState m_spriteState;
  bool m_interactable = true;
  // pointer and selection, cleared on deactivation
  bool m_pointerInside = false;
  bool m_pointerDown = false;
  bool m_selected = false;
};

}  // namespace vials
