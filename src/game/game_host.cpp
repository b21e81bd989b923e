/*
 * Picks a game variant from the options, builds the scene that plays it and finds script targets
 * there; the factory takes the variant ready-made and calls neither chooser.
 */
#include "game/game_host.h"

#include "game/demo_scene.h"
#include "game/game_scene.h"
#include "game/session_options.h"
#include "generation/app_settings.h"
#include "platform/base/log.h"
#include "platform/services/preferences.h"
#include "platform/ui/safe_area.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

SceneObject* GameHost::ResolveTarget(const std::string& target) {
  SceneObject* object = GetScene().Find(target);
  if (object == nullptr || object->IsDestroyed()) return nullptr;
  return object;
}

std::unique_ptr<GameHost> MakeGameHost(const Options& options, GameVariant variant) {
  // The screen's safe area from the command line (a browser sets its own as the page learns it).
  SafeArea::Set(options.insets);
  // The demo returns first, so the variant and promo setting don't affect it.
  if (options.demo) return std::make_unique<DemoScene>();
  GameSceneOptions scene = GameSceneOptions::FromEnvironment();
  // Set after the environment is read, so this option wins even when false.
  scene.promo = options.promo;
  return std::make_unique<GameScene>(variant, scene);
}

GameVariant WindowVariant(const Options& options) {
  // An unparsable name gives liquid at once, without trying the stored choice.
  if (options.variant) return ParseVariant(*options.variant).value_or(GameVariant::Liquid);
  if (const auto stored = AppSettings::Variant()) return *stored;
  // Separates an unreadable stored choice from an absent one, which needs no warning.
  if (Preferences::Current().Has(AppSettings::VARIANT_KEY)) {
    Log::Warning("the stored game choice names no game; playing the liquid game");
  }
  return GameVariant::Liquid;
}

GameVariant ScriptVariant(const Options& options) {
  // An unparsable name falls back to balls here, not liquid.
  return options.variant ? ParseVariant(*options.variant).value_or(GameVariant::Balls) : GameVariant::Balls;
}

}  // namespace vials
