#pragma once
// The board's fit to the screen, as a scene sets it up: the board keeps clear of the on-screen
// controls and the level title, a tutorial hint counts as part of the board, and the theme's
// background and decoration follow the view to every edge. Either variant calls it with its own
// reach (how far its tubes, lifts and flights go beyond their layout cells).

#include "presentation/board_fit.h"

namespace vials {

class Camera;
class LayoutView;
class SceneObject;
class SpriteRenderer;
struct GameInterface;

struct ScreenFitParts {
  LayoutView* layout = nullptr;
  Camera* camera = nullptr;
  float baseSize = 10.0F;       // the camera's orthographic size where the board fits
  float reachAbove = 0.0F;      // world units beyond the layout's cells
  float reachBelow = 0.0F;
  float reachBeside = 0.0F;
  SpriteRenderer* background = nullptr;  // drawn a little larger than the view: no edge shows
  SpriteRenderer* decoration = nullptr;  // exactly the view: it keeps to the screen's edges
};

// Adds the fit to `object` (after the interface is built: its controls are what the board
// keeps clear of).
BoardFit* AddScreenFit(SceneObject& object, const ScreenFitParts& parts, const GameInterface& ui);

}  // namespace vials
