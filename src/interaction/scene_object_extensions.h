#pragma once
// Routines on scene objects that several animations share.

#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace vials {

// How a motion's progress maps to its path: evenly, or easing in (starting slow and speeding
// up, as a dropped thing falls; the same duration, twice the average speed at the end).
enum class MoveEasing { Linear, EaseIn };

struct SceneObjectExtensions {
  // Moves the object's node straight up or down to local height `targetY` at `speed` units a
  // second (on average), keeping its local x and z from the start. The first frame already moves
  // it; it ends exactly on the target. An object destroyed meanwhile is left alone and the
  // routine runs out.
  static Routine MoveVertically(Ref<SceneObject> ball, float targetY, float speed,
                                MoveEasing easing = MoveEasing::Linear);
};

}  // namespace vials
