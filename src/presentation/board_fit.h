#pragma once
// BoardFit: keeps the board inside the safe area of any screen shape. The safe area is the frame
// less the band the top controls take (down to the lowest bottom edge among the controls in the
// frame's upper half) and the band the bottom controls take, inset by a margin. The board is
// the layout's block of cells grown by how far the tubes reach beyond their cells (the glass
// below, the lifted segment and the flight over the top row above), joined with whatever stands
// under the extras node (a tutorial hint beside or below the board), and made as wide on both
// sides of the board's middle.
//
// It frames the board with the camera: at the base size and centre when the board fits there;
// otherwise zoomed out just enough (never in) and moved the least. The world itself never
// moves, so animations, hints and colliders keep their world places. Backdrops (the theme's
// background and decoration) follow the view so that the picture reaches every edge.
//
// The view is computed again whenever the frame's size or the layout changes (a new level, an
// extra tube); a hint that comes or goes in the meantime does not move the board.

#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/render/camera_component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "presentation/layout_view.h"

namespace vials {

class BoardFit : public Component {
 public:
  struct Backdrop {
    Ref<SpriteRenderer> renderer;
    float overscan = 1.0F;  // its size over the view's, both ways
  };

  // What a frame of some size shows.
  struct View {
    float orthographicSize = 5.0F;
    Vector2 centre;
    Rect safeArea;  // frame pixels, y down
    Rect board;     // world units, y up: the board's bottom-left corner and size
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

  // UI nodes the board keeps clear of (controls, the level title).
  std::vector<Ref<Node>>& Controls() { return m_controls; }
  // The node whose active UI children count as part of the board (the hints layer).
  const Ref<Node>& Extras() const { return m_extras; }
  void SetExtras(Ref<Node> extras) { m_extras = std::move(extras); }
  std::vector<Backdrop>& Backdrops() { return m_backdrops; }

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
    bool operator==(const Signature&) const = default;
  };
  Signature Sign() const;
  Rect SafeArea(int frameWidth, int frameHeight) const;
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
  std::vector<Ref<Node>> m_controls;
  Ref<Node> m_extras;
  std::vector<Backdrop> m_backdrops;
  View m_current;
  Signature m_signature;
};

}  // namespace vials
