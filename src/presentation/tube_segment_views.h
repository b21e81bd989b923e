#pragma once
// Segment views: one slot of a tube view, shown in the colour of the segment it holds. The
// liquid variant is a layer whose liquid a pivot measures (the pour moves it a slot down to
// drain the layer, up from a slot below to fill it), drawn by a sprite or by its tube's
// LiquidBody (liquid_body.h); the balls variant is a ball mesh with a material instance of its
// own. Either may carry its colour's symbol
// (segment_symbols.h), drawn over it while the player has symbols on.

#include "core/level_model.h"
#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "presentation/segment_symbols.h"

namespace vials {

class TubeSegmentViewBase : public Component {
 public:
  // the object shown, hidden and placed for the slot: the segment template's outermost object
  const Ref<SceneObject>& Root() const { return m_root; }
  void SetRoot(Ref<SceneObject> root) { m_root = std::move(root); }

  // Colours the slot after `model`; none is an argument-null error naming "model".
  void Setup(const TubeSegmentModel* model);

  // Shows `color`, and its symbol when there is one.
  void SetColor(const Color& color);

  // the colour's symbol over the segment; none: the segment has no symbol
  const Ref<SegmentSymbolRenderer>& Symbol() const { return m_symbol; }
  void SetSymbol(Ref<SegmentSymbolRenderer> symbol) { m_symbol = std::move(symbol); }

 protected:
  virtual void ApplyColor(const Color& color) = 0;

 private:
  Ref<SceneObject> m_root;
  Ref<SegmentSymbolRenderer> m_symbol;
};

class TubeSegmentViewLiquid : public TubeSegmentViewBase {
 public:
  // none when the tube's LiquidBody draws the layer
  const Ref<SpriteRenderer>& Renderer() const { return m_renderer; }
  void SetRenderer(Ref<SpriteRenderer> renderer) { m_renderer = std::move(renderer); }
  // what the pour moves to drain or fill the layer
  const Ref<Node>& Pivot() const { return m_pivot; }
  void SetPivot(Ref<Node> pivot) { m_pivot = std::move(pivot); }
  // the colour shown
  const Color& LayerColor() const { return m_color; }
  // The liquid the layer holds, in slots: 1 with its pivot at rest, 0 a slot below.
  float Amount() const;

 protected:
  void ApplyColor(const Color& color) override;

 private:
  Ref<SpriteRenderer> m_renderer;
  Ref<Node> m_pivot;
  Color m_color = Color::White();
};

class TubeSegmentViewBall : public TubeSegmentViewBase {
 public:
  const Ref<MeshRenderer>& Renderer() const { return m_renderer; }
  void SetRenderer(Ref<MeshRenderer> renderer) { m_renderer = std::move(renderer); }

 protected:
  // Colours this ball's own material instance; the shared material stays untouched.
  void ApplyColor(const Color& color) override;

 private:
  Ref<MeshRenderer> m_renderer;
};

}  // namespace vials
