#pragma once
// HintMarksView: marks the next move of the hint on the board: an arrow over the source tube
// pointing up (take from here) and one over the target pointing down (put it here). Both bob
// and pulse so that they catch the eye on any background, and follow their tubes (a lifted tube
// rises, the layout may move) every frame.

#include "platform/base/ref.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "presentation/tube_views.h"

namespace vials {

class HintMarksView : public Component {
 public:
  // editor references: the two arrows, children of this object's scene, hidden at first
  void SetSourceMark(Ref<SpriteRenderer> mark) { m_sourceMark = std::move(mark); }
  void SetTargetMark(Ref<SpriteRenderer> mark) { m_targetMark = std::move(mark); }
  // tuning: world units between a tube's mouth and its arrow's middle; the bob's height
  void SetClearance(float clearance) { m_clearance = clearance; }
  void SetBob(float bob) { m_bob = bob; }

  void Show(TubeViewBase& from, TubeViewBase& to);
  void Hide();
  bool Shown() const { return m_from != nullptr && m_to != nullptr; }
  TubeViewBase* From() const { return m_from.Get(); }
  TubeViewBase* To() const { return m_to.Get(); }

 protected:
  void LateUpdate() override;

 private:
  void Place(SpriteRenderer* mark, const TubeViewBase* tube, float phase);

  Ref<SpriteRenderer> m_sourceMark;
  Ref<SpriteRenderer> m_targetMark;
  float m_clearance = 0.9F;
  float m_bob = 0.18F;
  Ref<TubeViewBase> m_from;
  Ref<TubeViewBase> m_to;
  Vector2 m_size;  // the arrows' size at rest
  double m_shownAt = 0;
};

}  // namespace vials
