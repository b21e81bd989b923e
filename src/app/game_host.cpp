/*
 * Chooses the scene a run shows, and gives hosts a default way to turn a target's text into an
 * object of their scene.
 */
#include "app/game_host.h"

#include "app/balls_scene.h"
#include "app/demo_scene.h"
#include "app/options.h"
#include "platform/base/log.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

SceneObject* GameHost::ResolveTarget(const std::string& target) {
  SceneObject* object = GetScene().Find(target);
  // An object already destroyed counts as not found, so callers have only null to check for.
  if (object == nullptr || object->IsDestroyed()) return nullptr;
  return object;
}

std::unique_ptr<GameHost> MakeGameHost(const Options& options) {
  if (options.demo) return std::make_unique<DemoScene>();
  if (options.variant == "liquid") Log::Warning("the liquid variant is not in this build yet; showing the balls game");
  BallsSceneOptions scene = BallsSceneOptions::FromEnvironment();
  scene.promo = options.promo;
  return std::make_unique<BallsScene>(scene);
}

}  // namespace vials
