#include "game/screen_fit.h"

#include "game/game_interface.h"
#include "platform/render/camera_component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "presentation/layout_view.h"

namespace vials {

namespace {
// Background over the view: hides the edge of the picture while a window is being resized.
constexpr float BACKGROUND_OVERSCAN = 1.02F;
}  // namespace

BoardFit* AddScreenFit(SceneObject& object, const ScreenFitParts& parts, const GameInterface& ui) {
  auto* fit = object.AddComponent<BoardFit>();
  fit->SetLayoutView(parts.layout);
  fit->SetCamera(parts.camera);
  fit->SetBaseSize(parts.baseSize);
  fit->SetReach(parts.reachAbove, parts.reachBelow, parts.reachBeside);
  auto control = [fit](const Component* component) {
    if (component != nullptr) fit->Controls().emplace_back(&component->GetNode());
  };
  control(ui.menuButton);
  control(ui.replayButton);
  control(ui.addButton);
  control(ui.undoButton);
  control(ui.hintButton);
  control(ui.levelNumber);
  if (ui.skip != nullptr) control(ui.skip->Button());
  if (ui.hintsCanvas != nullptr) fit->SetExtras(&ui.hintsCanvas->GetNode());
  if (parts.background != nullptr) fit->Backdrops().push_back({parts.background, BACKGROUND_OVERSCAN});
  if (parts.decoration != nullptr) fit->Backdrops().push_back({parts.decoration, 1.0F});
  return fit;
}

}  // namespace vials
