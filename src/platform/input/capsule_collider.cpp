#include "platform/input/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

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
  if (Contains(origin)) return origin;
  // The capsule may be turned and scaled, so its outline along the ray has no simple closed
  // form here: march down through the capsule's world bounding box in steps finer than its
  // thinnest part, then refine the entry point by bisection.
  const Node& node = GetNode();
  const float halfHeight = std::max(m_height * 0.5F, m_radius);
  float top = -1e30F, bottom = 1e30F, left = 1e30F, right = -1e30F;
  for (float sx : {-1.0F, 1.0F}) {
    for (float sy : {-1.0F, 1.0F}) {
      const Vector3 corner = node.TransformPoint(m_center + Vector3{sx * m_radius, sy * halfHeight, 0.0F});
      top = std::max(top, corner.y);
      bottom = std::min(bottom, corner.y);
      left = std::min(left, corner.x);
      right = std::max(right, corner.x);
    }
  }
  if (origin.x < left || origin.x > right || origin.y < bottom) return std::nullopt;
  const float from = std::min(origin.y, top);
  const float to = std::max(bottom, origin.y - maxDistance);
  if (from < to) return std::nullopt;
  const Vector3 scale = node.LossyScale();
  const float thinnest = std::max(1e-6F, std::min(std::abs(scale.x), std::abs(scale.y)) * std::min(m_radius, halfHeight));
  const int steps = std::clamp(static_cast<int>((from - to) / (thinnest * 0.25F)) + 1, 1, 4096);
  Vector3 outside{origin.x, from, origin.z};
  for (int i = 1; i <= steps; ++i) {
    const Vector3 point{origin.x, from - (from - to) * static_cast<float>(i) / static_cast<float>(steps), origin.z};
    if (Contains(point)) {
      Vector3 inside = point;
      for (int k = 0; k < 30; ++k) {
        const Vector3 middle{origin.x, (outside.y + inside.y) * 0.5F, origin.z};
        (Contains(middle) ? inside : outside) = middle;
      }
      return inside;
    }
    outside = point;
  }
  return std::nullopt;
}

}  // namespace vials
