#include "game/hint_pointer.h"

#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace vials {

void HintPointer::SetDirection(const Vector2& direction) {
  const float length = std::hypot(direction.x, direction.y);
  m_direction = length > 1e-6F ? Vector2{direction.x / length, direction.y / length} : Vector2{1.0F, 0.0F};
}

float HintPointer::Reach(float seconds) const {
  const float phase = std::fmod(seconds, m_period) / m_period;
  // Out and back on a cosine, squared so the finger lingers at rest and taps briskly.
  const float wave = 0.5F - 0.5F * std::cos(2.0F * std::numbers::pi_v<float> * phase);
  return wave * wave;
}

void HintPointer::Start() {
  m_rest = GetNode().LocalPosition();
  m_restScale = GetNode().LocalScale();
  m_time = 0.0F;
  Pose();
}

void HintPointer::Update() {
  m_time = std::fmod(m_time + Time::DeltaTime(), m_period);
  Pose();
}

void HintPointer::Pose() {
  const float reach = Reach(m_time);
  const float offset = m_travel * reach;
  GetNode().SetLocalPosition({m_rest.x + m_direction.x * offset, m_rest.y + m_direction.y * offset, m_rest.z});
  // The press shows in the last part of the travel only.
  const float press = reach > 0.6F ? (reach - 0.6F) / 0.4F : 0.0F;
  const float scale = 1.0F + (m_pressScale - 1.0F) * press;
  GetNode().SetLocalScale({m_restScale.x * scale, m_restScale.y * scale, m_restScale.z});
}

}  // namespace vials
