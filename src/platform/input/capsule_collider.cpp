#include "platform/input/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"

namespace vials {

Vector2 CapsuleCollider::ToLocal(const Vector3& worldPoint) const {
  const Vector3 local = GetNode().InverseTransformPoint(worldPoint) - m_center;
  return {local.x, local.y};
}

bool CapsuleCollider::ContainsLocal(const Vector2& p) const {
  const float half = std::max(0.0F, m_height * 0.5F - m_radius);  // half the straight part
  const float y = std::clamp(p.y, -half, half);
  const float dx = p.x;
  const float dy = p.y - y;
  return dx * dx + dy * dy <= m_radius * m_radius;
}

bool CapsuleCollider::Contains(const Vector3& worldPoint) const { return ContainsLocal(ToLocal(worldPoint)); }

std::optional<Vector3> CapsuleCollider::RaycastDown(const Vector3& origin, float maxDistance) const {
  // March down in small steps, then refine by bisection: the capsule may be turned and scaled,
  // so its outline along the ray has no simple closed form here. Steps are a fraction of the
  // capsule's smallest world size, so nothing thinner than that is skipped.
  const Vector3 scale = GetNode().LossyScale();
  const float smallest =
      std::max(1e-4F, std::min(std::abs(scale.x), std::abs(scale.y)) * std::min(m_radius, m_height * 0.5F));
  const float step = smallest * 0.25F;
  if (Contains(origin)) return origin;
  Vector3 previous = origin;
  for (float travelled = step; travelled <= maxDistance + step; travelled += step) {
    const Vector3 point{origin.x, origin.y - std::min(travelled, maxDistance), origin.z};
    if (Contains(point)) {
      Vector3 outside = previous;
      Vector3 inside = point;
      for (int i = 0; i < 30; ++i) {
        const Vector3 middle{origin.x, (outside.y + inside.y) * 0.5F, origin.z};
        (Contains(middle) ? inside : outside) = middle;
      }
      return inside;
    }
    previous = point;
    if (travelled >= maxDistance) break;
  }
  return std::nullopt;
}

}  // namespace vials
