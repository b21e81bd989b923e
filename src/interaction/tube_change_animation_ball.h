#pragma once
// TubeChangeAnimationBall: the move animation of the balls variant. A temporary ball, coloured
// like the moved one, flies from the source's top to the target's top and vanishes; a second one drops from the target's top into the
// landing slot and vanishes in turn. The real balls are only hidden here: the selection
// refreshes the source before the flight and the target after the drop, so the real ball
// appears in the frame the temporary one goes.
//
// Several moves can fly at once; each phase keeps its own temporary ball.
//
// With the board known (its level view) the flight keeps clear of every tube: over the row
// within its lane, and between rows down or up the corridor beside them (flight_paths.h), so a
// ball never passes through another tube's balls nor through a glass's closed bottom; it goes
// at its speed, quicker on a long way so that no flight takes longer than MaxFlightSeconds.
// Without it, an arc, or straight up or down within one column.

#include <vector>

#include "interaction/scene_object_extensions.h"
#include "interaction/tube_change_animation.h"
#include "interaction/tube_select_animations.h"
#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace vials {

class TubeChangeAnimationBall : public TubeChangeAnimation {
 public:
  // units of straight-line distance between the two tops a second
  float HorizontalSpeed() const { return m_horizontalSpeed; }
  void SetHorizontalSpeed(float speed) { m_horizontalSpeed = speed; }
  // between two tubes of one column
  float VerticalSpeed() const { return m_verticalSpeed; }
  void SetVerticalSpeed(float speed) { m_verticalSpeed = speed; }
  // the board a flight keeps clear of, and the flying ball's radius
  void SetLevelView(Ref<LevelView> level) { m_levelView = std::move(level); }
  void SetBallRadius(float radius) { m_ballRadius = radius; }
  void SetMaxFlightSeconds(float seconds) { m_maxFlightSeconds = seconds; }
  // How the drop into the landing slot moves: evenly, or easing in like a fall.
  MoveEasing DropEasing() const { return m_dropEasing; }
  void SetDropEasing(MoveEasing easing) { m_dropEasing = easing; }
  // its VerticalSpeed is the speed of the drop
  void SetSelectAnimation(Ref<TubeSelectAnimationBall> animation) { m_selectAnimation = std::move(animation); }
  // the temporary ball (a TubeSegmentViewBall whose Root is its top object)
  void SetSegmentTemplate(Template<TubeSegmentViewBase> segmentTemplate) { m_segmentTemplate = std::move(segmentTemplate); }

  // the temporary balls that exist now
  const std::vector<Ref<TubeSegmentViewBase>>& SegmentsAnimated() const { return m_segmentsAnimated; }

  // One frame of waiting.
  Routine MoveTubeForwardRoutine(TubeMove move) override;
  // The flight between the tops.
  Routine MoveSegmentRoutine(TubeMove move) override;
  // The drop into slot `landing` of the target.
  Routine MoveTubeBackwardRoutine(TubeMove move, int landing) override;
  // Destroys every temporary ball.
  void CleanUp() override;

  // World z of a flying ball becomes -1 (in front of the tubes).
  static void BringSegmentToFront(TubeSegmentViewBase& segment);
  // A quadratic curve in the x-y plane from `from` to `to` through the control point of
  // CalculatePeak, at constant parameter speed (HorizontalSpeed over the distance); it ends on
  // `to` exactly.
  Routine MoveParabollic(Vector3 from, Vector3 to, Ref<TubeSegmentViewBase> segment);
  // The point over a tube's mouth a flight starts or ends at and a drop falls from: its top
  // pivot, kept under a glass that stands over it.
  Vector3 TopPoint(const TubeViewBase& view) const;
  // Along `path` at HorizontalSpeed (quicker when it would take longer than MaxFlightSeconds).
  Routine MoveAlong(FlightPath path, float z, Ref<TubeSegmentViewBase> segment);
  // The control point of the arc between two tube tops (world heights).
  static Vector2 CalculatePeak(const Vector3& from, const Vector3& to);
  // Sets the world position of a node that still exists.
  static void UpdatePosition(Node* node, const Vector3& position);

 private:
  // The source ball at `index`, when it is a ball view.
  static TubeSegmentViewBall* SourceBall(const TubeViewBase& from, int index);
  // A temporary ball at `position`, coloured like `source`, listed in m_segmentsAnimated.
  TubeSegmentViewBase* CreateBall(const Vector3& position, TubeSegmentViewBall& source);
  void RemoveBall(const Ref<TubeSegmentViewBase>& ball);

  Ref<LevelView> m_levelView;
  float m_ballRadius = 0.45F;
  float m_maxFlightSeconds = 10.0F;
  float m_horizontalSpeed = 5.0F;
  float m_verticalSpeed = 5.0F;
  MoveEasing m_dropEasing = MoveEasing::Linear;
  Ref<TubeSelectAnimationBall> m_selectAnimation;
  Template<TubeSegmentViewBase> m_segmentTemplate;
  std::vector<Ref<TubeSegmentViewBase>> m_segmentsAnimated;
};

}  // namespace vials
