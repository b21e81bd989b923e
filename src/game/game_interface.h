#pragma once
// The game screen's interface, built in code: the main canvas (level number, menu button, replay
// button and add-tube toggle with their hidden advert badges, the undo and hint buttons, and the
// developer's skip button),
// the hints layer, the dialogs canvas with its shadow, the backgrounds collection's canvas, and
// the templates of the settings menu, the reset confirmation, the stuck dialog, the congratulations dialog, the
// confetti cracker, the three tutorial hints and the backgrounds collection.
//
// The hints layer is a world-space canvas: a hint is put beside a tube's node in world units,
// and drawn (and hit) over the board. Its node is scaled so that one of its units is one unit of
// the 1080 x 1920 reference canvas, so hints are authored at the same sizes as the rest of the
// interface.

#include <array>
#include <string>

#include "flow/build_manifest.h"
#include "flow/color_hint_controller.h"
#include "flow/confirmation_controller.h"
#include "flow/congratulations_controller.h"
#include "flow/level_number_view.h"
#include "flow/menu_controller.h"
#include "flow/skip_level.h"
#include "flow/stuck_controller.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "themes/backgrounds_menu_view.h"

namespace vials {

struct InterfaceOptions {
  bool developer = false;             // the skip button
  float hintUnitsPerWorldUnit = 96;   // the scale of the hints layer: reference canvas units a world unit
  // Hint units (see above) from a hint's root, its tube's node, to the near side of that tube's
  // glass: the flow's horizontal hint offset less half the glass.
  float hintTubeClearance = 96;
  Vector2 colorHintPlace{0, -600};    // the colour hint's centre, hint units from the world's origin
  std::string applicationVersion;     // "1.0"
  BuildManifestResource buildManifest;
};

struct GameInterface {
  // main canvas
  Canvas* canvas = nullptr;
  LevelNumberView* levelNumber = nullptr;
  Button* menuButton = nullptr;
  Button* replayButton = nullptr;
  Image* replayAdsIcon = nullptr;
  Toggle* addButton = nullptr;
  Image* addAdsIcon = nullptr;
  Button* undoButton = nullptr;  // the player's aids, along the bottom edge
  Button* hintButton = nullptr;
  SkipLevel* skip = nullptr;  // none without the developer setting
  // layers over it
  Canvas* hintsCanvas = nullptr;
  Canvas* dialogsCanvas = nullptr;
  Image* dialogsShadow = nullptr;
  Canvas* backgroundsCanvas = nullptr;  // over the dialogs: the collection is opened from the menu
  // templates
  Template<MenuController> menuTemplate;
  Template<ConfirmationController> confirmationTemplate;
  Template<CongratulationsController> congratulationsTemplate;
  Template<StuckController> stuckTemplate;
  Template<Component> crackerTemplate;
  // hints, each rooted at the spot it is cloned at: the tap and pour hints beside a tube's node,
  // by side (0: left of it, pointing right; 1: right of it, pointing left) and then for a tube
  // between two others (2, 3: the caption below the glasses); the colour hint at its own place
  // below the board
  std::array<Template<Component>, 4> tapHintTemplates;
  std::array<Template<Component>, 4> pourHintTemplates;
  Template<ColorHintController> colorHintTemplate;
  Template<BackgroundsMenuView> backgroundsMenuTemplate;
};

// Builds the canvases in `scene` (inside the caller's build scope) and makes the templates.
GameInterface BuildGameInterface(Scene& scene, const SpriteLibrary& sprites, const InterfaceOptions& options);

// The confetti colours: bright, and apart from each other.
const std::vector<Color>& ConfettiPalette();

}  // namespace vials
