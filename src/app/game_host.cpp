#include "app/game_host.h"

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace vials {

SceneObject* GameHost::ResolveTarget(const std::string& target) {
  SceneObject* object = GetScene().Find(target);
  if (object == nullptr || object->IsDestroyed()) return nullptr;
  return object;
}

}  // namespace vials
