#pragma once
// The game screen's interface, built in code: the main canvas (level number, menu button, replay
// button with its hidden advert badge, add-tube toggle, and the developer's skip button), the
// hints canvas, the dialogs canvas with its shadow, and the templates of the settings menu, the
// reset confirmation, the congratulations dialog and the confetti cracker.

#include <string>

#include "flow/build_manifest.h"
#include "flow/confirmation_controller.h"
#include "flow/congratulations_controller.h"
#include "flow/level_number_view.h"
#include "flow/menu_controller.h"
#include "flow/skip_level.h"
#include "platform/render/sprite_library.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace vials {

struct InterfaceOptions {
  bool developer = false;             // the skip button
  std::string applicationVersion;     // "1.0"
  BuildManifestResource buildManifest;
};

struct BallsInterface {
  // main canvas
  Canvas* canvas = nullptr;
  LevelNumberView* levelNumber = nullptr;
  Button* menuButton = nullptr;
  Button* replayButton = nullptr;
  Image* replayAdsIcon = nullptr;
  Toggle* addButton = nullptr;
  SkipLevel* skip = nullptr;  // none without the developer setting
  // layers over it
  Canvas* hintsCanvas = nullptr;
  Canvas* dialogsCanvas = nullptr;
  Image* dialogsShadow = nullptr;
  // templates
  Template<MenuController> menuTemplate;
  Template<ConfirmationController> confirmationTemplate;
  Template<CongratulationsController> congratulationsTemplate;
  Template<Component> crackerTemplate;
};

// Builds the canvases in `scene` (inside the caller's build scope) and makes the templates.
BallsInterface BuildBallsInterface(Scene& scene, const SpriteLibrary& sprites, const InterfaceOptions& options);

// The confetti colours: bright, and apart from each other.
const std::vector<Color>& ConfettiPalette();

}  // namespace vials
