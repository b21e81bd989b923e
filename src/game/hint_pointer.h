#pragma once
// HintPointer: the pointing hand's gentle press. The node moves from where it was placed
// towards what it points at and back, once a period, and dips in scale as it reaches the far
// end, like a finger tapping. It only ever moves along its direction from the rest place, so a
// hand placed clear of a tube (with the travel allowed for) never covers it.

#include "platform/scene/component.h"
#include "platform/base/math.h"

namespace vials {

class HintPointer : public Component {
 public:
  // Where the finger points, in the parent's space (normalised when set).
  const Vector2& Direction() const { return m_direction; }
  void SetDirection(const Vector2& direction);
  // How far the hand travels, in the parent's units.
  float Travel() const { return m_travel; }
  void SetTravel(float travel) { m_travel = travel; }
  // Seconds for one press, there and back.
  float Period() const { return m_period; }
  void SetPeriod(float seconds) { m_period = seconds > 0.0F ? seconds : 1.0F; }
  // The scale at the deepest point of the press.
  float PressScale() const { return m_pressScale; }
  void SetPressScale(float scale) { m_pressScale = scale; }

  // 0 at rest, 1 at the far end, for a time into the loop.
  float Reach(float seconds) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Pose();

  Vector2 m_direction{1.0F, 0.0F};
  float m_travel = 20.0F;
  float m_period = 1.2F;
  float m_pressScale = 0.9F;

  Vector3 m_rest;
  Vector3 m_restScale = Vector3::One();
  float m_time = 0.0F;
};

}  // namespace vials
