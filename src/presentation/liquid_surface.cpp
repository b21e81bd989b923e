#include "presentation/liquid_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vials::liquid {

namespace {

constexpr double DEGREES = std::numbers::pi / 180.0;
// Enough halvings to take a glass's height (a few units) to a millionth of a unit, far below a
// picture pixel.
constexpr int BISECTIONS = 26;
// Below this share of a slot, the liquid left runs out while the glass turns on to EMPTY_TILT.
constexpr double LAST_SLOT = 0.3;
// Less liquid than this (in the glass's units squared) is none.
constexpr double NO_AREA = 1e-9;

double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }

// The clipped polygon's area, without building it: the shoelace over the kept vertices and
// the crossings, in the order the clip would give them.
double AreaBelow(std::span<const Point2> polygon, Point2 normal, double level) {
  const std::size_t n = polygon.size();
  if (n < 3) return 0.0;
  double twice = 0.0;
  bool started = false;
  Point2 first{}, last{};
  auto emit = [&](Point2 p) {
    if (!started) {
      first = p;
      started = true;
    } else {
      twice += last.x * p.y - p.x * last.y;
    }
    last = p;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = polygon[i];
    const Point2 b = polygon[(i + 1) % n];
    const double da = Dot(a, normal) - level;
    const double db = Dot(b, normal) - level;
    if (da <= 0.0) emit(a);
    if ((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0)) {
      const double t = da / (da - db);
      emit({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  if (!started) return 0.0;
  twice += last.x * first.y - first.x * last.y;
  return 0.5 * twice;
}

void Clip(std::span<const Point2> polygon, Point2 normal, double level, double sign, Polygon& out) {
  out.clear();
  const std::size_t n = polygon.size();
  if (n < 3) return;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = polygon[i];
    const Point2 b = polygon[(i + 1) % n];
    const double da = sign * (Dot(a, normal) - level);
    const double db = sign * (Dot(b, normal) - level);
    if (da <= 0.0) out.push_back(a);
    if ((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0)) {
      const double t = da / (da - db);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  if (out.size() < 3) out.clear();
}

std::pair<double, double> Extent(std::span<const Point2> polygon, Point2 normal) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const Point2& p : polygon) {
    lo = std::min(lo, Dot(p, normal));
    hi = std::max(hi, Dot(p, normal));
  }
  return {lo, hi};
}

// The inside below the level line through the spill corner: the most it holds at this normal.
double Capacity(const GlassShape& glass, std::span<const Point2> outline, Point2 normal) {
  const Point2 left{-glass.halfWidth, glass.mouth};
  const Point2 right{glass.halfWidth, glass.mouth};
  return AreaBelow(outline, normal, std::min(Dot(left, normal), Dot(right, normal)));
}

}  // namespace

// [SECTION] polygons

Polygon InnerOutline(const GlassShape& glass, int arcSteps) {
  const double hw = glass.halfWidth;
  const double r = std::clamp(glass.radius, 0.0, hw);
  const int steps = std::max(1, arcSteps / 2);
  Polygon outline;
  outline.push_back({-hw, glass.mouth});
  // Down the left wall, round the bottom's two corners (a half circle when the rounding is
  // the half width), up the right wall; the mouth closes it.
  for (int corner = 0; corner < 2; ++corner) {
    const double cx = corner == 0 ? -hw + r : hw - r;
    const double start = corner == 0 ? std::numbers::pi : 1.5 * std::numbers::pi;
    for (int i = 0; i <= steps; ++i) {
      const double a = start + 0.5 * std::numbers::pi * i / steps;
      const Point2 p{cx + r * std::cos(a), r + r * std::sin(a)};
      const Point2& back = outline.back();
      if (std::abs(back.x - p.x) > 1e-12 || std::abs(back.y - p.y) > 1e-12) outline.push_back(p);
    }
  }
  outline.push_back({hw, glass.mouth});
  return outline;
}

double Area(std::span<const Point2> polygon) {
  const std::size_t n = polygon.size();
  double twice = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5 * twice;
}

void ClipBelow(std::span<const Point2> polygon, Point2 normal, double level, Polygon& out) {
  Clip(polygon, normal, level, 1.0, out);
}

void ClipAbove(std::span<const Point2> polygon, Point2 normal, double level, Polygon& out) {
  Clip(polygon, normal, level, -1.0, out);
}

Polygon ClipBelow(std::span<const Point2> polygon, Point2 normal, double level) {
  Polygon out;
  ClipBelow(polygon, normal, level, out);
  return out;
}

Polygon ClipAbove(std::span<const Point2> polygon, Point2 normal, double level) {
  Polygon out;
  ClipAbove(polygon, normal, level, out);
  return out;
}

double LevelForArea(std::span<const Point2> polygon, Point2 normal, double area) {
  auto [lo, hi] = Extent(polygon, normal);
  if (polygon.size() < 3 || !(area > 0.0)) return lo;
  if (area >= Area(polygon)) return hi;
  for (int i = 0; i < BISECTIONS; ++i) {
    const double mid = 0.5 * (lo + hi);
    (AreaBelow(polygon, normal, mid) < area ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// [SECTION] the glass and its lip

double SlotArea(const GlassShape& glass) {
  if (glass.capacity < 1) return 0.0;
  const Polygon outline = InnerOutline(glass);
  return AreaBelow(outline, {0.0, 1.0}, glass.slotsTop) / glass.capacity;
}

Point2 UpInGlass(double tilt) { return {std::sin(tilt * DEGREES), std::cos(tilt * DEGREES)}; }

Point2 SpillCorner(const GlassShape& glass, double tilt) {
  const Point2 up = UpInGlass(tilt);
  const Point2 left{-glass.halfWidth, glass.mouth};
  const Point2 right{glass.halfWidth, glass.mouth};
  return Dot(left, up) <= Dot(right, up) ? left : right;
}

Point2 LowestLip(const GlassShape& glass, double tilt) {
  const Point2 up = UpInGlass(tilt);
  Point2 lowest = SpillCorner(glass, tilt);
  if (glass.rimHalfWidth > 0.0) {
    for (const double x : {-glass.rimHalfWidth, glass.rimHalfWidth}) {
      for (const double y : {glass.rimBottom, glass.rimTop}) {
        if (Dot({x, y}, up) < Dot(lowest, up)) lowest = {x, y};
      }
    }
  }
  return lowest;
}

double LipHeight(const GlassShape& glass, double tilt) { return Dot(LowestLip(glass, tilt), UpInGlass(tilt)); }

double SurfaceHeight(const GlassShape& glass, double tilt, double slots) {
  const Polygon outline = InnerOutline(glass);
  return LevelForArea(outline, UpInGlass(tilt), std::max(0.0, slots) * SlotArea(glass));
}

double SpillTilt(const GlassShape& glass, double slots) {
  const double slot = SlotArea(glass);
  const double area = std::max(0.0, slots) * slot;
  const Polygon outline = InnerOutline(glass);
  if (area >= Capacity(glass, outline, UpInGlass(0.0))) return 0.0;
  // What the glass holds shrinks as it turns, to nothing once it lies on its side.
  auto tiltFor = [&](double held) {
    double lo = 0.0, hi = 90.0;
    for (int i = 0; i < BISECTIONS; ++i) {
      const double mid = 0.5 * (lo + hi);
      (Capacity(glass, outline, UpInGlass(mid)) > held ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  };
  // The last of the liquid runs out as the glass turns on past its side, mouth down.
  const double last = LAST_SLOT * slot;
  if (area >= last) return tiltFor(area);
  const double atLast = tiltFor(last);
  return atLast + (EMPTY_TILT - atLast) * (1.0 - area / last);
}

// [SECTION] the layers

void CutLayers(const GlassShape& glass, std::span<const double> amounts, double tilt, const CutOptions& options,
               LiquidCut& out) {
  out.layers.resize(amounts.size());
  out.shapes.resize(amounts.size());
  out.levels.assign(amounts.size(), 0.0);
  for (Polygon& layer : out.layers) layer.clear();
  for (Polygon& shape : out.shapes) shape.clear();
  out.band.clear();
  out.glint.clear();
  out.liquidArea = 0.0;
  out.normal = UpInGlass(tilt);
  out.surfaceNormal = UpInGlass(tilt - options.surfaceTurn);
  const Point2 n = out.normal;
  const Point2 ns = out.surfaceNormal;

  const Polygon outline = InnerOutline(glass);
  const double slot = SlotArea(glass);
  double total = 0.0;
  for (const double amount : amounts) total += std::clamp(amount, 0.0, 1.0) * slot;
  // What rises above the spill corner runs out, unless it is still on its way out.
  if (options.spill) total = std::min(total, Capacity(glass, outline, ns));
  if (!(total > NO_AREA)) return;
  out.liquidArea = total;

  const double surface = LevelForArea(outline, ns, total);
  const Polygon liquid = ClipBelow(outline, ns, surface);
  Polygon below;
  double filled = 0.0;
  double lower = -std::numeric_limits<double>::infinity();
  // the lowest layer of the run of joined layers that ends at the layer last cut, and its lower line
  std::size_t runStart = 0;
  double runLower = lower;
  bool inRun = false;
  for (std::size_t j = 0; j < amounts.size(); ++j) {
    const double before = filled;
    filled = std::min(total, filled + std::clamp(amounts[j], 0.0, 1.0) * slot);
    const bool top = filled >= total - NO_AREA;
    if (filled - before <= NO_AREA) {
      out.levels[j] = top ? surface : lower;
      inRun = false;  // an empty layer between two of one colour keeps them apart
      if (top) break;
      continue;
    }
    Polygon& layer = out.layers[j];
    if (top) {
      out.levels[j] = surface;
      below = liquid;
    } else {
      out.levels[j] = LevelForArea(liquid, n, filled);
      ClipBelow(liquid, n, out.levels[j], below);
    }
    if (std::isfinite(lower)) {
      ClipAbove(below, n, lower - options.overlap, layer);
    } else {
      layer = below;
    }
    const bool joins = inRun && j < options.joined.size() && options.joined[j];
    if (joins) {
      // The run's lowest shape reaches up over this layer too.
      if (std::isfinite(runLower)) {
        ClipAbove(below, n, runLower - options.overlap, out.shapes[runStart]);
      } else {
        out.shapes[runStart] = below;
      }
    } else {
      out.shapes[j] = layer;
      runStart = j;
      runLower = lower;
    }
    inRun = true;
    lower = out.levels[j];
    if (top) break;
  }

  out.liquid = liquid;
  if (options.band > 0.0) {
    ClipAbove(liquid, ns, surface - options.band, out.band);
    // Along the surface, left to right when upright.
    const Point2 along{ns.y, -ns.x};
    const auto [from, to] = Extent(out.band, along);
    if (!out.band.empty() && to > from) {
      const double middle = from + options.glintAt * (to - from);
      const double half = 0.5 * options.glintLength * (to - from);
      Polygon part;
      ClipAbove(out.band, along, middle - half, part);
      ClipBelow(part, along, middle + half, out.glint);
      const Point2 base{ns.x * surface, ns.y * surface};
      out.glintFrom = {base.x + along.x * (middle - half), base.y + along.y * (middle - half)};
      out.glintTo = {base.x + along.x * (middle + half), base.y + along.y * (middle + half)};
    }
  }
}

}  // namespace vials::liquid
