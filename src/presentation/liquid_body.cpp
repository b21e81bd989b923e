/*
 * Turns the fill amounts of a tube's slots into polygons. LateUpdate takes the glass's tilt from
 * the node's world matrix, Swing advances the slosh from the change in tilt and position, and
 * Refresh reads the layers, cuts the glass into them and hands the results to the path renderers.
 * Refresh stops early while its inputs equal the ones last drawn. One file-wide record carries a
 * running slosh from a body being disabled to one enabled for the same tube in that frame, which
 * needs its view set by then.
 */
#include "presentation/liquid_body.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "presentation/tube_segment_views.h"

namespace vials {

namespace {

constexpr double RADIANS_TO_DEGREES = 180.0 / std::numbers::pi;
// The swing is stepped at least this often a second, whatever the frame rate.
constexpr double SWING_STEPS_PER_SECOND = 240.0;
// Below these the swing has settled: it is put to rest, so a still glass draws still commands.
constexpr double SETTLED_SWING = 0.03;
constexpr double SETTLED_SWING_SPEED = 0.3;

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Each edge adds the centre of its triangle with the origin, weighted by signed area, so the
// winding order cancels out in the division. A polygon with almost no area would divide by nearly
// zero, so its first point is used, or the origin when it has none.
Point2 Centroid(const liquid::Polygon& polygon) {
  double twice = 0.0, x = 0.0, y = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    const double cross = a.x * b.y - b.x * a.y;
    twice += cross;
    x += (a.x + b.x) * cross;
    y += (a.y + b.y) * cross;
  }
  if (std::abs(twice) < 1e-12) return polygon.empty() ? Point2{} : polygon[0];
  return {x / (3.0 * twice), y / (3.0 * twice)};
}

// The result is in [-180, 180): 350 becomes 170 after the shift and fmod, and ends as -10. fmod
// keeps the sign of its input, hence the added turn for negatives.
double Wrap180(double degrees) {
  degrees = std::fmod(degrees + 180.0, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return degrees - 180.0;
}

}  // namespace

void LiquidBody::Setup(Ref<TubeViewBase> view, Ref<Node> fills, LiquidStyle style) {
  m_view = std::move(view);
  m_fillsRoot = std::move(fills);
  m_style = std::move(style);
  m_drawn = false;
}

void LiquidBody::MakeFills(int count) {
  Node* root = m_fillsRoot.Get();
  for (const Ref<PathRenderer>& fill : m_fills) {
    if (PathRenderer* renderer = fill.Get()) renderer->Object().Destroy();
  }
  if (PathRenderer* band = m_band.Get()) band->Object().Destroy();
  if (PathRenderer* glint = m_glint.Get()) glint->Object().Destroy();
  m_fills.assign(static_cast<std::size_t>(std::max(0, count)), nullptr);
  m_shadedColors.assign(m_fills.size(), Color::Clear());
  m_band = nullptr;
  m_glint = nullptr;
  m_drawn = false;
  if (root == nullptr) return;
  Scene& scene = GetScene();
  auto make = [&](const char* name) {
    auto* renderer = scene.CreateObject(name, root).AddComponent<PathRenderer>();
    renderer->SetSortingOrder(m_style.sortingOrder);
    return renderer;
  };
  // The highest slot first: a lower layer is drawn over the edge of the one above it.
  for (int slot = count - 1; slot >= 0; --slot) m_fills[static_cast<std::size_t>(slot)] = make("Fill");
  m_band = make("Band");
  m_glint = make("Glint");
}

namespace {

// A slosh left by a body switched off, for the body of the same tube switched on in its place.
struct Handover {
  const Scene* scene = nullptr;
  int tube = -1;
  std::int64_t frame = -1;
  double swing = 0.0;
  double swingSpeed = 0.0;
};
// Holds one slosh at a time: a later one overwrites it, and the body that takes it clears it so
// that no second body can.
Handover g_handover;

}  // namespace

void LiquidBody::OnEnable() {
  m_swing = 0.0;
  m_swingSpeed = 0.0;
  // Makes the next Swing only record where the glass is, so the jump to a new place gives no kick.
  m_moved = false;
  m_drawn = false;
  const TubeViewBase* view = m_view.Get();
  if (view != nullptr && g_handover.scene == &GetScene() && g_handover.tube == view->ModelIndex() &&
      g_handover.frame == Time::FrameCount()) {
    m_swing = g_handover.swing;
    m_swingSpeed = g_handover.swingSpeed;
    g_handover = {};
  }
}

void LiquidBody::OnDisable() {
  const TubeViewBase* view = m_view.Get();
  // A body at rest leaves the record alone, so it cannot wipe out a slosh another body handed over
  // in the same frame.
  if (view == nullptr || (m_swing == 0.0 && m_swingSpeed == 0.0)) return;
  g_handover = {&GetScene(), view->ModelIndex(), Time::FrameCount(), m_swing, m_swingSpeed};
}

void LiquidBody::LateUpdate() {
  const Node* fills = m_fillsRoot.Get();
  if (fills == nullptr) return;
  const Affine world = ToAffine(fills->LocalToWorldMatrix());
  const double tilt = std::atan2(world.yx, world.xx) * RADIANS_TO_DEGREES;
  Swing(tilt, fills->WorldPosition());
  m_tilt = tilt;
  Refresh();
}

void LiquidBody::Swing(double tilt, const Vector3& position) {
  const double dt = Time::DeltaTime();
  if (!m_moved) {
    m_moved = true;
    m_lastTilt = tilt;
    m_lastPosition = position;
    m_lastSideSpeed = 0.0;
    return;
  }
  // With no time passed the last tilt and position stay as they are, so a move made meanwhile
  // counts in the next frame that has a duration.
  if (!(dt > 0.0)) return;
  // Wrapping keeps a turn across the half circle short: from 179 to -179 is 2 degrees, not -358.
  const double turnSpeed = Wrap180(tilt - m_lastTilt) / dt;
  const double sideSpeed = (position.x - m_lastPosition.x) / dt;
  m_lastTilt = tilt;
  m_lastPosition = position;
  // A glass set moving to the right leaves its liquid behind, piled against the left wall:
  // the surface turns clockwise.
  m_swingSpeed -= MOVE_KICK * (sideSpeed - m_lastSideSpeed);
  // Keeping the speed makes only its change kick: going from 0 to 2 units a second takes 4.4
  // degrees a second off the swing speed, a steady slide nothing.
  m_lastSideSpeed = sideSpeed;
  // A turning glass drags its liquid a little way round with it.
  const double rest = std::clamp(TURN_LAG * turnSpeed, -SLOSH_MAX, SLOSH_MAX);
  const double omega = 2.0 * std::numbers::pi * SLOSH_FREQUENCY;
  // A frame of 0.02 seconds gives 4.8, so 5 steps of 0.004 seconds.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt * SWING_STEPS_PER_SECOND)));
  const double h = dt / steps;
  for (int i = 0; i < steps; ++i) {
    m_swingSpeed += (-omega * omega * (m_swing - rest) - 2.0 * SLOSH_DAMPING * omega * m_swingSpeed) * h;
    m_swing += m_swingSpeed * h;
    if (std::abs(m_swing) > SLOSH_MAX) {
      m_swing = std::copysign(SLOSH_MAX, m_swing);
      // At the limit only outward speed is dropped; speed back towards level is kept.
      if (m_swingSpeed * m_swing > 0.0) m_swingSpeed = 0.0;
    }
  }
  if (rest == 0.0 && std::abs(m_swing) < SETTLED_SWING && std::abs(m_swingSpeed) < SETTLED_SWING_SPEED) {
    m_swing = 0.0;
    m_swingSpeed = 0.0;
  }
}

void LiquidBody::Refresh() {
  const TubeViewBase* view = m_view.Get();
  if (view == nullptr || m_fillsRoot.Get() == nullptr) return;
  const int count = view->SegmentsCount();
  if (static_cast<int>(m_fills.size()) != count) MakeFills(count);
  const float slotHeight = view->SegmentHeight();

  m_amounts.assign(static_cast<std::size_t>(count), 0.0);
  m_colors.assign(static_cast<std::size_t>(count), Color::Clear());
  const auto& segments = view->Segments();
  for (std::size_t i = 0; i < segments.size() && i < m_amounts.size(); ++i) {
    const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(segments[i].Get());
    const SceneObject* root = layer != nullptr ? layer->Root().Get() : nullptr;
    if (root == nullptr || !root->ActiveSelf()) continue;
    m_amounts[i] = layer->Amount();
    m_colors[i] = layer->LayerColor();
  }
  const bool colorsSame = m_colors.size() == m_drawnColors.size() &&
                          std::equal(m_colors.begin(), m_colors.end(), m_drawnColors.begin(), Same);
  // Exact comparison is enough to catch a still glass, since a settled swing is set to exactly
  // zero.
  if (m_drawn && m_amounts == m_drawnAmounts && colorsSame && m_tilt == m_drawnTilt && m_swing == m_drawnSwing &&
      slotHeight == m_drawnSlotHeight) {
    return;
  }
  m_drawn = true;
  m_drawnAmounts = m_amounts;
  m_drawnColors = m_colors;
  m_drawnTilt = m_tilt;
  m_drawnSwing = m_swing;
  m_drawnSlotHeight = slotHeight;

  m_shape = Glass();
  // Neighbours of one colour are filled as one shape.
  liquid::CutOptions options;
  options.surfaceTurn = m_swing;
  options.overlap = m_style.overlap;
  options.band = m_style.band;
  options.joined.assign(m_colors.size(), false);
  // Colours red, red, blue give false, true, false. Two empty slots also compare equal, but
  // CutLayers ends a run at an empty layer, so nothing is joined through them.
  for (std::size_t j = 1; j < m_colors.size(); ++j) options.joined[j] = Same(m_colors[j], m_colors[j - 1]);
  liquid::CutLayers(m_shape, m_amounts, m_tilt, options, m_cut);

  int top = -1;
  const Point2 across[] = {{-m_shape.halfWidth, 0.0}, {m_shape.halfWidth, 0.0}};
  for (std::size_t j = 0; j < m_fills.size(); ++j) {
    PathRenderer* fill = m_fills[j].Get();
    if (fill == nullptr) continue;
    fill->SetPoints(m_cut.shapes[j]);
    // Taken from the layers, not the shapes: a layer joined to the one below has an empty shape of
    // its own, yet may be the top one.
    if (!m_cut.layers[j].empty()) top = static_cast<int>(j);
    if (m_cut.shapes[j].empty()) continue;
    if (!Same(m_shadedColors[j], m_colors[j])) {
      m_shadedColors[j] = m_colors[j];
      fill->SetColor(m_colors[j]);
      if (m_style.shading) fill->SetGradient(across[0], across[1], m_style.shading(m_colors[j]));
    }
  }

  // The band under the surface, fading with depth, and the glint on it.
  const Point2 ns = m_cut.surfaceNormal;
  // The top layer's level is a distance along the surface normal, so normal times level is a point
  // on the surface line, and the band's gradient runs from there straight down into the liquid.
  const double surface = top >= 0 ? m_cut.levels[static_cast<std::size_t>(top)] : 0.0;
  if (PathRenderer* band = m_band.Get()) {
    band->SetPoints(top >= 0 ? m_cut.band : liquid::Polygon{});
    if (top >= 0) {
      const Color light = m_style.surface ? m_style.surface(m_colors[static_cast<std::size_t>(top)])
                                          : Color::White().WithAlpha(0.5F);
      band->SetGradient({ns.x * surface, ns.y * surface},
                        {ns.x * (surface - m_style.band), ns.y * (surface - m_style.band)},
                        {{0.0, light}, {0.35, light.WithAlpha(light.a * 0.5F)}, {1.0, light.WithAlpha(0.0F)}});
    }
  }
  if (PathRenderer* glint = m_glint.Get()) {
    glint->SetPoints(top >= 0 ? m_cut.glint : liquid::Polygon{});
    if (top >= 0) {
      const Color white = Color::White();
      glint->SetGradient(m_cut.glintFrom, m_cut.glintTo,
                         {{0.0, white.WithAlpha(0.0F)}, {0.5, white.WithAlpha(0.75F)}, {1.0, white.WithAlpha(0.0F)}});
    }
  }

  // Each layer's symbol in the middle of its liquid, shrinking away as the layer drains.
  const Node& fills = *m_fillsRoot.Get();
  for (std::size_t j = 0; j < segments.size() && j < m_cut.layers.size(); ++j) {
    SegmentSymbolRenderer* symbol = segments[j] ? segments[j]->Symbol().Get() : nullptr;
    if (symbol == nullptr || m_cut.layers[j].empty()) continue;
    const Point2 middle = Centroid(m_cut.layers[j]);
    Node& node = symbol->GetNode();
    node.SetWorldPosition(fills.TransformPoint({static_cast<float>(middle.x), static_cast<float>(middle.y), 0.0F}));
    // Full size down to an amount of 0.625; at 0.5 the scale is 0.8.
    const auto scale = static_cast<float>(std::clamp(m_amounts[j] * 1.6, 0.0, 1.0));
    node.SetLocalScale({scale, scale, 1.0F});
  }
}

// With four slots of height 1 the slots end at 4 and the default mouth stands at 4.6. Without a
// view the capacity is 0 and the slots have no height.
liquid::GlassShape LiquidBody::Glass() const {
  liquid::GlassShape shape;
  const TubeViewBase* view = m_view.Get();
  shape.capacity = view != nullptr ? view->SegmentsCount() : 0;
  shape.halfWidth = m_style.halfWidth;
  shape.radius = m_style.radius;
  shape.slotsTop = view != nullptr ? static_cast<double>(view->SegmentHeight()) * shape.capacity : 0.0;
  shape.mouth = shape.slotsTop + m_style.mouthAboveSlots;
  shape.rimHalfWidth = m_style.rimHalfWidth;
  shape.rimBottom = shape.slotsTop + m_style.rimBottomAboveSlots;
  shape.rimTop = shape.slotsTop + m_style.rimTopAboveSlots;
  return shape;
}

float LiquidBody::SurfaceWorldHeight() const {
  const Node* fills = m_fillsRoot.Get();
  if (fills == nullptr) return 0.0F;
  double height = 0.0;
  // The highest layer holding liquid is met last, so its level remains; with none the height stays
  // 0, the inner bottom.
  for (std::size_t j = 0; j < m_cut.layers.size(); ++j) {
    if (!m_cut.layers[j].empty()) height = m_cut.levels[j];
  }
  const Point2 ns = m_cut.surfaceNormal;
  // The surface line where it crosses the axis, x = 0.
  const double y = std::abs(ns.y) > 1e-6 ? height / ns.y : height;
  return fills->TransformPoint({0.0F, static_cast<float>(y), 0.0F}).y;
}

}  // namespace vials
