#pragma once
// LiquidBody draws a liquid tube's layers as level liquid: every frame it reads each layer's
// liquid (its pivot, liquid_surface.h's slots) and colour from the tube view, how the glass
// stands in the world, and fills one polygon a layer with the part of the glass's inside that
// layer holds (liquid_surface.h), the lowest layer drawn last. A lighter band runs under the top
// surface with a glint on it. The surface sloshes: it swings off level in a short damped wave
// when the glass moves sideways or turns, and settles back.
//
// The polygons are in the frame of the body's node: the glass's, y up from the inner bottom.
// Nothing is recomputed while nothing changes, so a still tube draws the same commands.

#include <functional>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/render/path_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "presentation/liquid_surface.h"
#include "presentation/tube_views.h"

namespace vials {

// How a tube's liquid looks and where its glass holds it.
struct LiquidStyle {
  // The glass, from the slots' top: the mouth and the rim stand this far above it.
  double halfWidth = 0.4;
  double radius = 0.4;
  double mouthAboveSlots = 0.6;
  double rimHalfWidth = 0.0;
  double rimBottomAboveSlots = 0.0;
  double rimTopAboveSlots = 0.0;
  double overlap = 0.02;  // a layer reaches this far under the one below
  double band = 0.08;     // the surface band's depth
  // A layer's shading across the glass, from its left inner wall to its right.
  std::function<std::vector<GradientStop>(const Color&)> shading;
  // The band's colour at the surface, for the top layer's colour.
  std::function<Color(const Color&)> surface;
  int sortingOrder = 1;
};

class LiquidBody : public Component {
 public:
  // The slosh: a damped swing of the surface, degrees off level.
  static constexpr double SLOSH_FREQUENCY = 2.6;   // swings a second
  static constexpr double SLOSH_DAMPING = 0.3;     // of the critical damping: settles in about half a second
  static constexpr double SLOSH_MAX = 8.0;         // degrees
  static constexpr double TURN_LAG = 0.009;        // degrees of lag per degree a second the glass turns
  static constexpr double MOVE_KICK = 2.2;         // degrees a second of swing per unit a second of sideways change

  // `view`: the tube whose layers it draws; `fills`: the node the polygons hang on, in the
  // glass's frame (made here, one per slot, when the view's capacity is known).
  void Setup(Ref<TubeViewBase> view, Ref<Node> fills, LiquidStyle style);

  // The glass as drawn now (its capacity and slot height from the view when last drawn).
  const liquid::GlassShape& Shape() const { return m_shape; }
  // The glass for the view's capacity and slot height as they are now.
  liquid::GlassShape Glass() const;
  // The node whose frame the polygons are in: the glass's, y up from the inner bottom.
  Node* Frame() const { return m_fillsRoot.Get(); }
  // The layers as drawn now.
  const liquid::LiquidCut& Cut() const { return m_cut; }
  // The glass's tilt (degrees, counter-clockwise) and the surface's swing off level.
  double Tilt() const { return m_tilt; }
  double SurfaceTurn() const { return m_swing; }
  // The renderers of the layers (index = slot), the band and the glint.
  const std::vector<Ref<PathRenderer>>& Fills() const { return m_fills; }
  PathRenderer* Band() const { return m_band.Get(); }
  PathRenderer* Glint() const { return m_glint.Get(); }
  // The world height of the top surface where it meets the glass's axis (the floor's when
  // empty).
  float SurfaceWorldHeight() const;

  // Lays the polygons out for the view as it stands now (LateUpdate does it every frame).
  void Refresh();

 protected:
  // A proxy taken for a new pour starts still, whatever its last pour left; a tube shown again
  // in the place of its pour's proxy, in the same frame, sloshes on where the proxy left off.
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void MakeFills(int count);
  void Swing(double tilt, const Vector3& position);

  Ref<TubeViewBase> m_view;
  Ref<Node> m_fillsRoot;
  LiquidStyle m_style;
  std::vector<Ref<PathRenderer>> m_fills;
  Ref<PathRenderer> m_band;
  Ref<PathRenderer> m_glint;
  liquid::GlassShape m_shape;
  liquid::LiquidCut m_cut;

  // what the polygons were made from, to skip the work while it stays the same
  std::vector<double> m_amounts;
  std::vector<Color> m_colors;
  std::vector<double> m_drawnAmounts;
  std::vector<Color> m_drawnColors;
  double m_drawnTilt = 0.0;
  double m_drawnSwing = 0.0;
  float m_drawnSlotHeight = -1.0F;
  bool m_drawn = false;
  std::vector<Color> m_shadedColors;  // the colour each fill's gradient was made for

  // the slosh
  double m_tilt = 0.0;
  double m_swing = 0.0;
  double m_swingSpeed = 0.0;
  double m_lastTilt = 0.0;
  Vector3 m_lastPosition;
  double m_lastSideSpeed = 0.0;
  bool m_moved = false;  // a frame has been seen since it was enabled
};

}  // namespace vials
