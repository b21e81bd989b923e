#pragma once
// HintMarksView: marks the next move of the hint on the board: an arrow at the source tube's
// mouth pointing up (take from here) and one at the target's pointing down (put it here). They
// stand in the gap above the mouth, which a row below never fills; both bob and pulse so that
// they catch the eye on any background, and follow their tubes (a lifted tube rises) every
// frame. The source's arrow steps aside while its tube is lifted: the lifted segment is there.
// Under a tube of the row above, an arrow stands lower, over its own tube's mouth, so that it
// never reads as the upper tube's.

#include "platform/base/ref.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "presentation/level_view.h"
#include "presentation/tube_views.h"

namespace vials {

class HintMarksView : public Component {
 public:
  // editor references: the two arrows, children of this object's scene, hidden at first
  void SetSourceMark(Ref<SpriteRenderer> mark) { m_sourceMark = std::move(mark); }
  void SetTargetMark(Ref<SpriteRenderer> mark) { m_targetMark = std::move(mark); }
  // tuning: world units from a tube's top pivot to its arrow's middle (the pivot stands a
  // little above the mouth, so this is mostly below it); the bob's height
  void SetClearance(float clearance) { m_clearance = clearance; }
  void SetBob(float bob) { m_bob = bob; }
  // the arrows' size at rest, world units
  void SetSize(const Vector2& size) { m_size = size; }
  // the level's views, to tell a tube with another above it; none: every arrow in the gap
  void SetLevelView(Ref<LevelView> level) { m_level = std::move(level); }
  // How far an arrow under a tube of the row above stands lower, as a share of its height.
  static constexpr float UNDER_ROW_DROP = 0.4F;

  void Show(TubeViewBase& from, TubeViewBase& to);
  void Hide();
  // Whether the source's arrow shows (not while its tube is lifted).
  void SetSourceVisible(bool visible) { m_sourceVisible = visible; }
  bool Shown() const { return m_from != nullptr && m_to != nullptr; }
  TubeViewBase* From() const { return m_from.Get(); }
  TubeViewBase* To() const { return m_to.Get(); }

 protected:
  void LateUpdate() override;

 private:
  void Place(SpriteRenderer* mark, const TubeViewBase* tube, float phase);

  bool TubeAbove(const TubeViewBase& tube) const;

  Ref<LevelView> m_level;
  Ref<SpriteRenderer> m_sourceMark;
  Ref<SpriteRenderer> m_targetMark;
  float m_clearance = -0.3F;
  float m_bob = 0.08F;
  bool m_sourceVisible = true;
  Ref<TubeViewBase> m_from;
  Ref<TubeViewBase> m_to;
  Vector2 m_size{0.8F, 1.0F};  // the arrows' size at rest
  double m_shownAt = 0;
};

}  // namespace vials
