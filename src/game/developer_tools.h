#pragma once
// The developer's hidden extras, added to a game scene of either variant by one call:
//
// - the cheat panel: a dialog over everything, opened by a hidden gesture, that jumps to a level
//   or runs a cheat of assets/cheats.json. The gesture: tap the activation area (a blank strip
//   along the top edge, above the level number) CheatPanelActivator::ActivateTaps times, at any
//   time in the run, then hold the hold area (the bottom-left corner of the screen). Both are
//   invisible and sit on the topmost canvas, clear of every control and dialog.
// - the frame-rate counter: hidden at start; F3 in the window (or the developer's FPS button,
//   with VIALS_DEVELOPER=1) shows and hides it.
// - the promo layout (`--promo`): the board with no controls, two confetti crackers and a capture
//   button that hides itself while its pictures are taken.
//
// Script targets: "cheat.activate", "cheat.hold:K" (the K-th hold area, from 0), "cheat.input",
// "cheat.validate" and "cheat.close" (the open panel's), "fps" (the developer's FPS button) and
// "promo" (the capture button of the promo layout).

#include <string>
#include <vector>

#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"

namespace vials {

class Button;
class Canvas;
class CheatButton;
class CheatPanel;
class CheatPanelActivator;
class FpsController;
class PromoCrackersController;
class ThemeController;

struct DeveloperToolsSetup {
  bool developer = false;              // the FPS button (VIALS_DEVELOPER=1)
  bool promo = false;                  // the promo layout
  ThemeController* themes = nullptr;   // the panel's picture and font follow the current theme
  Template<Component> crackerTemplate; // the promo layout's confetti
  std::vector<SceneObject*> controls;  // the controls the promo layout leaves out
};

struct DeveloperTools {
  Canvas* canvas = nullptr;  // over every other canvas
  CheatPanelActivator* activator = nullptr;
  std::vector<CheatButton*> holdButtons;
  CheatPanel* cheatPanel = nullptr;
  FpsController* fps = nullptr;
  Button* fpsButton = nullptr;                // none without the developer setting
  PromoCrackersController* promo = nullptr;  // none outside the promo layout

  // The developer control of the frame-rate label (F3).
  void ToggleFrameRate() const;
  // A script target of the tools, or none.
  SceneObject* ResolveTarget(const std::string& target) const;
};

// Builds the tools in `scene` (inside the caller's build scope).
DeveloperTools AddDeveloperTools(Scene& scene, const SpriteLibrary& sprites, const DeveloperToolsSetup& setup);

}  // namespace vials
