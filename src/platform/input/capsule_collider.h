#pragma once
// CapsuleCollider: a vertical capsule (a rectangle with round ends in the x-y plane) centred on
// its node, `Height` tall overall and `Radius` wide on each side, in the node's local units
// (the node's world transform places, turns and scales it). It takes taps on world objects.

#include <optional>

#include "platform/scene/component.h"
#include "platform/base/math.h"

namespace vials {

class CapsuleCollider : public Component {
 public:
  float Height() const { return m_height; }
  void SetHeight(float height) { m_height = height; }
  float Radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius; }
  const Vector3& Center() const { return m_center; }
  void SetCenter(const Vector3& center) { m_center = center; }

  // Whether the world point lies inside the capsule (its x and y; z is ignored).
  bool Contains(const Vector3& worldPoint) const;
  // A ray from `origin` straight down (−y): the first world point where it enters the capsule,
  // if it does within `maxDistance`.
  std::optional<Vector3> RaycastDown(const Vector3& origin, float maxDistance = 1e6F) const;

 private:
  // The point in the capsule's own unscaled frame: centre at the origin, axis along y.
  Vector2 ToLocal(const Vector3& worldPoint) const;
  bool ContainsLocal(const Vector2& p) const;

  float m_height = 2.0F;
  float m_radius = 0.5F;
  Vector3 m_center;
};

}  // namespace vials
