#pragma once
// Height views: fit the glass of a tube view to its inner height (segment height × capacity).
// TubeHeightView stretches the glass sprite and its collider (reaching up to the lift height when
// told) and lifts the top pivot above the glass; TubeHeightViewLiquid also fits the mask that clips the liquid layers.

#include "platform/scene/component.h"
#include "platform/input/capsule_collider.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/render/sprite_renderer.h"

namespace vials {

class TubeHeightViewBase : public Component {
 public:
  // `height`: the inner height of the tube, in the tube's local units.
  void Setup(float height) { OnSetup(height); }

 protected:
  virtual void OnSetup(float height) = 0;
};

class TubeHeightView : public TubeHeightViewBase {
 public:
  // node of the glass sprite
  const Ref<Node>& Root() const { return m_root; }
  void SetRoot(Ref<Node> root) { m_root = std::move(root); }
  // the glass sprite, drawn at a settable size
  const Ref<SpriteRenderer>& Renderer() const { return m_renderer; }
  void SetRenderer(Ref<SpriteRenderer> renderer) { m_renderer = std::move(renderer); }
  const Ref<CapsuleCollider>& Collider() const { return m_collider; }
  void SetCollider(Ref<CapsuleCollider> collider) { m_collider = std::move(collider); }
  // the point above the glass
  const Ref<Node>& TopPivot() const { return m_topPivot; }
  void SetTopPivot(Ref<Node> pivot) { m_topPivot = std::move(pivot); }
  // extra glass above the segment slots
  float AdditionalHeight() const { return m_additionalHeight; }
  void SetAdditionalHeight(float height) { m_additionalHeight = height; }
  // local height to sprite size and collider height
  float SpriteSizeScale() const { return m_spriteSizeScale; }
  void SetSpriteSizeScale(float scale) { m_spriteSizeScale = scale; }
  // How far the collider reaches above the glass's top, so that a tap on the space where a
  // lifted segment (or a lifted tube) floats selects the tube; 0: the glass alone.
  float TapReachAbove() const { return m_tapReachAbove; }
  void SetTapReachAbove(float reach) { m_tapReachAbove = reach; }

 protected:
  // A reference the template left unset is skipped: the other parts are still fitted.
  void OnSetup(float height) override;

 private:
  Ref<Node> m_root;
  Ref<SpriteRenderer> m_renderer;
  Ref<CapsuleCollider> m_collider;
  Ref<Node> m_topPivot;
  float m_additionalHeight = 0.0F;
  float m_spriteSizeScale = 1.0F;
  float m_tapReachAbove = 0.0F;
};

class TubeHeightViewLiquid : public TubeHeightView {
 public:
  // the mask that limits where the liquid layers are drawn
  const Ref<Node>& Mask() const { return m_mask; }
  void SetMask(Ref<Node> mask) { m_mask = std::move(mask); }

 protected:
  void OnSetup(float height) override;

 private:
  Ref<Node> m_mask;
};

}  // namespace vials
