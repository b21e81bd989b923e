/*
 * Steps an object's local height from where it stands to the target, one write per frame, looking
 * the object up again after each wait because it may be destroyed in between.
 */
#include "interaction/scene_object_extensions.h"

#include <cmath>

#include "platform/base/math.h"
#include "platform/scene/time.h"

namespace vials {

Routine SceneObjectExtensions::MoveVertically(Ref<SceneObject> ball, float targetY, float speed, MoveEasing easing) {
  SceneObject* object = ball.Get();
  const Vector3 p = object != nullptr ? object->GetNode().LocalPosition() : Vector3::Zero();
  const float startHeight = p.y;
  const float distance = std::fabs(targetY - startHeight);
  // No distance, or a speed that would never arrive: the target is reached in the first frame.
  const bool instant = !(distance > 0.0F) || !(speed > 0.0F) || !std::isfinite(speed);
  float fraction = 0.0F;
  for (;;) {
    // From height 1 to 3 at speed 4, a 0.1 s frame adds 0.1 * 4 / 2 = 0.2. The instant branch also
    // keeps a zero distance out of the division.
    fraction = instant ? 1.0F : fraction + Time::DeltaTime() * speed / distance;
    const float t = math::Clamp01(fraction);
    const float height = math::Lerp(startHeight, targetY, easing == MoveEasing::EaseIn ? t * t : t);
    if (SceneObject* live = ball.Get()) live->GetNode().SetLocalPosition({p.x, height, p.z});
    co_await NextFrame{};
    if (fraction >= 1.0F) {
      if (SceneObject* live = ball.Get()) live->GetNode().SetLocalPosition({p.x, targetY, p.z});
      co_return;
    }
  }
}

}  // namespace vials
