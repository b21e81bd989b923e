#pragma once
// The game screen's fit to the screen, as a scene sets it up.
//
// The controls stand where the screen's shape has room for them: on a screen taller than wide
// (or square) along the top and bottom edges as authored (menu and replay in the top corners,
// add under replay, undo and hint at the bottom); on one wider than tall down the sides (menu,
// the level title and replay down the left edge, add at the top of the right edge, undo and hint
// at its bottom), so the board has the height. Either way they keep inside the screen's safe
// area (SafeArea: a notch, a home indicator), and so do the developer's extras.
//
// The board keeps clear of the controls and the level title and is arranged for the screen (see
// BoardFit), a tutorial hint counts as part of the board, and the theme's background and
// decoration follow the view to every edge. Either variant calls it with its own reach (how far
// its tubes, lifts and flights go beyond their layout cells).
//
// Dialogs keep inside the safe area too (DialogFit): each panel as authored where it fits, else
// scaled down around the safe area's middle.

#include <functional>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/ui/safe_area.h"
#include "presentation/board_fit.h"

namespace vials {

class Camera;
class LayoutView;
class LevelView;
class SceneObject;
class SpriteRenderer;
struct DeveloperTools;
struct GameInterface;

struct ScreenFitParts {
  LayoutView* layout = nullptr;
  LevelView* level = nullptr;   // asks the fit for the board's rows at every level start
  Camera* camera = nullptr;
  float baseSize = 10.0F;       // the camera's orthographic size where the board fits
  float reachAbove = 0.0F;      // world units beyond the layout's cells
  float reachBelow = 0.0F;
  float reachBeside = 0.0F;
  float glassWidth = 0.0F;      // the variant's glass, world units
  SpriteRenderer* background = nullptr;  // drawn a little larger than the view: no edge shows
  SpriteRenderer* decoration = nullptr;  // exactly the view: it keeps to the screen's edges
  const DeveloperTools* tools = nullptr;  // their areas and buttons follow the controls
};

// Adds the fit to `object` (after the interface is built: its controls are what the board
// keeps clear of).
BoardFit* AddScreenFit(SceneObject& object, const ScreenFitParts& parts, const GameInterface& ui);

// Keeps a dialog's panel inside the screen's safe area: at its authored size and place where they
// fit, else scaled down (never up) and moved in, its authored offset from the middle scaled with
// it. It sits on the dialog's root and fits the panel every frame the screen or its insets change.
class DialogFit : public Component {
 public:
  // The panel, its authored size (canvas units) and its authored offset from the canvas's middle.
  void Setup(Ref<Node> panel, Vector2 size, Vector2 offset);
  const Node* Panel() const { return m_panel.Get(); }
  // Canvas units below the safe area's top kept free on an upright screen other than the
  // reference (the top controls' band: a dialog keeps clear of the buttons it leaves in play, or
  // of those it would hide).
  void SetTopClearance(float units) { m_topClearance = units; }
  // Canvas units kept free between the panel and the safe area's edges.
  static constexpr float MARGIN = 24.0F;

  // The panel's scale and offset for a frame of this size with the insets in force.
  struct Placement {
    float scale = 1.0F;
    Vector2 offset;
  };
  Placement Compute(int frameWidth, int frameHeight) const;

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();

  Ref<Node> m_panel;
  Vector2 m_size;
  Vector2 m_offset;
  float m_topClearance = 0.0F;
  int m_width = 0;
  int m_height = 0;
  Insets m_insets{-1, -1, -1, -1};
};

// Places the colour hint (a world-space panel of hint units): below the board as authored on an
// upright screen; on a wide one, whose height the board needs, smaller and beside the board's
// right edge, level with its middle.
class ColorHintPlace : public Component {
 public:
  // `place`: the authored centre (hint units); `boardRight`: the board's right edge, world x;
  // `unitsPerWorldUnit`: hint units a world unit; `middleY`: the board's middle, world y.
  void Setup(Vector2 place, Vector2 size, std::function<float()> boardRight, float unitsPerWorldUnit, float middleY);
  static constexpr float WIDE_SCALE = 0.7F;
  static constexpr float GAP = 0.3F;  // world units between the board and the panel

 protected:
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();

  Vector2 m_place;
  Vector2 m_size;
  std::function<float()> m_boardRight;
  float m_unit = 96.0F;
  float m_middleY = 0.0F;
};

}  // namespace vials
