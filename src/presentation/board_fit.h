#pragma once
// BoardFit: keeps the board inside the safe area of any screen shape. The safe area is the frame
// less the screen's own insets (a notch, a home indicator) and less the bands the controls take,
// inset by a margin: where the controls stand along the top and bottom edges, the band down to
// the lowest bottom edge among the controls in the frame's upper half and the one up to the
// highest top edge among the others; where they stand down the sides, the bands out to the
// controls' inner edges on the left and on the right. The board is
// the layout's block of cells grown by how far the tubes reach beyond their cells (the glass
// below, the lifted segment and the flight over the top row above), joined with whatever stands
// under the extras node (a tutorial hint beside or below the board), and made as wide on both
// sides of the board's middle.
//
// It frames the board with the camera: at the base size and centre when the board fits there;
// otherwise zoomed out just enough (never in) and moved the least. On a screen wider than 9:16
// the base view would leave the board small: there it may zoom in, as far as the board is as
// large against the screen's width as the base view shows it on the reference shape. The world itself never
// moves, so animations, hints and colliders keep their world places. Backdrops (the theme's
// background and decoration) follow the view so that the picture reaches every edge.
//
// It also arranges the board for the screen: on the reference shape (9:16) the tubes stand in the
// rows the level view's table gives; on any other shape in the number of rows that shows them
// largest inside the safe area, the tubes of a row drawn as far apart as the table's row would
// stand and closer where that makes them larger (never closer than a glass and a small gap).
//
// The view is computed again whenever the frame's size, the insets or the layout changes (a new
// level, an extra tube); a hint that comes or goes in the meantime does not move the board.

#include <functional>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/render/camera_component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/ui/safe_area.h"
#include "presentation/layout_view.h"

namespace vials {

// Marks a piece of the extras that stands beside the board rather than by one of its tubes (the
// colour hint on a wide screen): the board is not made as wide on its other side for it.
class BoardAside : public Component {};

class BoardFit : public Component {
 public:
  // Where the controls stand on a screen of some shape.
  enum class ControlBands { TopAndBottom, Sides };
  // Lays the controls out for a frame of this size and tells where they stand; called before the
  // safe area is measured.
  using ControlsPlacer = std::function<ControlBands(int frameWidth, int frameHeight)>;

  struct Backdrop {
    Ref<SpriteRenderer> renderer;
    float overscan = 1.0F;  // its size over the view's, both ways
    // Kept out from behind the controls off the reference shape: it fills only the band between
    // them (down the sides: between the columns; along the top and bottom: between the top
    // controls and the bottom ones), so a decoration along the edges lines that band.
    bool clearOfControls = false;
  };

  // What a frame of some size shows.
  struct View {
    float orthographicSize = 5.0F;
    Vector2 centre;
    Rect safeArea;  // frame pixels, y down
    Rect board;     // world units, y up: the board's bottom-left corner and size
    // The frame between the controls, frame pixels (y down): between the side columns, or
    // between the top and the bottom controls.
    Rect open;
  };

  const Ref<vials::LayoutView>& LayoutView() const { return m_layoutView; }
  void SetLayoutView(Ref<vials::LayoutView> layout) { m_layoutView = std::move(layout); }
  const Ref<vials::Camera>& Camera() const { return m_camera; }
  void SetCamera(Ref<vials::Camera> camera) { m_camera = std::move(camera); }
  // The view when the board fits it: the largest the board is shown.
  float BaseSize() const { return m_baseSize; }
  void SetBaseSize(float size) { m_baseSize = size; }
  const Vector2& BaseCentre() const { return m_baseCentre; }
  void SetBaseCentre(const Vector2& centre) { m_baseCentre = centre; }
  // World units the tubes reach beyond their cells: above the top row, below the bottom row and
  // beside the outer cells.
  void SetReach(float above, float below, float beside) {
    m_reachAbove = above;
    m_reachBelow = below;
    m_reachBeside = beside;
  }
  float ReachAbove() const { return m_reachAbove; }
  // Reference canvas units (1080 × 1920) kept free between the board and the safe area's edges.
  float Margin() const { return m_margin; }
  void SetMargin(float margin) { m_margin = margin; }

  // The widest glass, world units (the arrangement keeps neighbours apart by more); none: a cell.
  void SetGlassWidth(float width) { m_glassWidth = width; }
  void SetControlsPlacer(ControlsPlacer placer) { m_placeControls = std::move(placer); }

  // Sets tubes per row and the row's span on `layout` for `count` tubes in the camera's frame
  // (`tablePerRow`: what the level view's table gives); the level view calls it before placing.
  void Arrange(vials::LayoutView& layout, int count, int tablePerRow);

  // UI nodes the board keeps clear of (controls, the level title).
  std::vector<Ref<Node>>& Controls() { return m_controls; }
  // The node whose active UI children count as part of the board (the hints layer).
  const Ref<Node>& Extras() const { return m_extras; }
  void SetExtras(Ref<Node> extras) { m_extras = std::move(extras); }
  std::vector<Backdrop>& Backdrops() { return m_backdrops; }
  const std::vector<Backdrop>& Backdrops() const { return m_backdrops; }

  // The right edge of the layout's block of cells and what the tubes reach beside it, world x.
  float BlockRight() const;

  // The view for a frame of this size, with the board as it stands now.
  View Compute(int frameWidth, int frameHeight) const;
  // The view last applied (none applied yet: the base view).
  const View& Current() const { return m_current; }
  // Applies Compute for the camera's frame size now, whatever changed.
  void Refit();

  void LateUpdate() override;

 private:
  // What the view depends on besides the extras: the frame and the layout.
  struct Signature {
    int width = 0, height = 0, targets = -1, perRow = 0;
    float itemWidth = 0, itemHeight = 0, spaceMax = 0;
    Vector3 root;
    Insets insets;
    bool operator==(const Signature&) const = default;
  };
  Signature Sign() const;
  Rect BoardArea(int frameWidth, int frameHeight, Rect* open = nullptr) const;
  // Where the piece beside the board stands, world units; none when there is none.
  std::optional<Vector3> AsidePlace() const;
  // Pixels a world unit spans at most: the base view's, or the reference's against the width.
  float MaxScale(int frameWidth, int frameHeight) const;
  ControlBands PlaceControls(int frameWidth, int frameHeight) const;
  std::optional<Rect> BoardBounds() const;
  void Apply(const View& view);

  Ref<vials::LayoutView> m_layoutView;
  Ref<vials::Camera> m_camera;
  float m_baseSize = 5.0F;
  Vector2 m_baseCentre;
  float m_reachAbove = 0.0F;
  float m_reachBelow = 0.0F;
  float m_reachBeside = 0.0F;
  float m_margin = 24.0F;
  float m_glassWidth = 0.0F;
  float m_tableSpan = -1.0F;  // the layout's row span as the scene set it: the table's spacing
  ControlsPlacer m_placeControls;
  int m_tablePerRow = 1;   // the last arrangement's table value and tube count
  int m_tableCount = -1;
  std::optional<Vector3> m_asidePlace;
  std::vector<Ref<Node>> m_controls;
  Ref<Node> m_extras;
  std::vector<Backdrop> m_backdrops;
  View m_current;
  Signature m_signature;
};

}  // namespace vials
