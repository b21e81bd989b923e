/*
 * Finds which pixels to repaint when one list of draw commands takes the place of another.
 * QuadBounds and PathBounds turn shapes into whole-pixel rectangles, SameDrawing decides by exact
 * comparison whether two commands draw the same, and MatchInOrder uses it to pair unchanged
 * commands without reordering them. DamageRegion gathers rectangles cheaply through Add, and Merge
 * joins them into a few disjoint ones. Enclose relies on that disjointness, so Merge has to run
 * after the last Add and before Enclose.
 */
#include "platform/render/damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vials {

PixelRect QuadBounds(const Affine& t, double x, double y, double w, double h, double slack) {
  const Point2 corners[] = {t.Apply({x, y}), t.Apply({x + w, y}), t.Apply({x, y + h}), t.Apply({x + w, y + h})};
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Point2& c : corners) {
    left = std::min(left, c.x), right = std::max(right, c.x);
    top = std::min(top, c.y), bottom = std::max(bottom, c.y);
  }
  static constexpr double FAR = 1 << 24;
  // The sum is NaN when a bound is NaN or when infinities of opposite sign meet; the huge
  // rectangle then repaints too much rather than too little.
  if (std::isnan(left + right + top + bottom)) {
    return {static_cast<int>(-FAR), static_cast<int>(-FAR), static_cast<int>(FAR), static_cast<int>(FAR)};
  }
  // Casting a double outside the range of int is undefined, so values are limited to ±16777216
  // first.
  auto clamp = [](double v) { return std::clamp(v, -FAR, FAR); };
  return {static_cast<int>(std::floor(clamp(left - slack))), static_cast<int>(std::floor(clamp(top - slack))),
          static_cast<int>(std::ceil(clamp(right + slack))), static_cast<int>(std::ceil(clamp(bottom + slack)))};
}

std::optional<PixelRect> PathBounds(const PathDraw& path, double slack) {
  if (path.points.size() < 3 || !path.transform.IsDrawable()) return std::nullopt;
  // Gradient stops replace the plain colour, whose alpha counts only when there are no stops.
  bool visible = path.stops.empty() ? path.color.a > 0.0F : false;
  for (const GradientStop& stop : path.stops) visible = visible || stop.color.a > 0.0F;
  if (!visible) return std::nullopt;
  // Inverted bounds let the first point set both sides; with at least three finite points, no
  // infinity survives the loop.
  double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
  for (const Point2& local : path.points) {
    const Point2 p = path.transform.Apply(local);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  return QuadBounds(Affine::Identity(), left, top, right - left, bottom - top, slack);
}

// [SECTION] rectangles

PixelRect PixelRect::Union(const PixelRect& other) const {
  // An empty rectangle still has coordinates, which would stretch the result if they took part.
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

PixelRect PixelRect::Intersection(const PixelRect& other) const {
  // Disjoint rectangles give a cut whose start lies beyond its end; the default rectangle replaces
  // such coordinates.
  const PixelRect cut{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
  return cut.Empty() ? PixelRect{} : cut;
}

// [SECTION] comparing commands

namespace {

// These comparisons use no tolerance. A NaN differs even from itself, so a command holding one in
// a compared number counts as changed.
bool Same(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const Affine& a, const Affine& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

bool Same(const ClipRect& a, const ClipRect& b) {
  return Same(a.transform, b.transform) && a.width == b.width && a.height == b.height &&
         a.bottomCornerRadius == b.bottomCornerRadius;
}

bool Same(const SpriteDraw& a, const SpriteDraw& b) {
  return a.sprite == b.sprite && Same(a.transform, b.transform) && a.width == b.width && a.height == b.height &&
         Same(a.pivot, b.pivot) && Same(a.color, b.color) && a.preserveAspect == b.preserveAspect &&
         a.sizeAnimated == b.sizeAnimated;
}

bool Same(const LineDraw& a, const LineDraw& b) {
  return Same(a.transform, b.transform) && Same(a.from, b.from) && Same(a.to, b.to) && Same(a.fromColor, b.fromColor) &&
         Same(a.toColor, b.toColor) && a.width == b.width && a.roundCaps == b.roundCaps;
}

bool Same(const Particle& a, const Particle& b) {
  return Same(a.position, b.position) && a.size == b.size && a.rotation == b.rotation && Same(a.color, b.color);
}

bool Same(const ParticlesDraw& a, const ParticlesDraw& b) {
  // The sizes must agree before the loop indexes both lists; the same particles in another order
  // count as different.
  if (!Same(a.transform, b.transform) || a.sprite != b.sprite || a.particles.size() != b.particles.size()) return false;
  for (std::size_t i = 0; i < a.particles.size(); ++i) {
    if (!Same(a.particles[i], b.particles[i])) return false;
  }
  return true;
}

bool Same(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.size == b.size && Same(a.color, b.color) && a.horizontal == b.horizontal &&
         a.vertical == b.vertical && a.wrap == b.wrap && a.outlineWidth == b.outlineWidth &&
         Same(a.outlineColor, b.outlineColor) && Same(a.shadowOffset, b.shadowOffset) &&
         Same(a.shadowColor, b.shadowColor);
}

bool Same(const PathDraw& a, const PathDraw& b) {
  if (!Same(a.transform, b.transform) || !Same(a.color, b.color) || !Same(a.gradientFrom, b.gradientFrom) ||
      !Same(a.gradientTo, b.gradientTo) || a.points.size() != b.points.size() || a.stops.size() != b.stops.size() ||
      a.moving != b.moving) {
    return false;
  }
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    if (!Same(a.points[i], b.points[i])) return false;
  }
  for (std::size_t i = 0; i < a.stops.size(); ++i) {
    if (a.stops[i].offset != b.stops[i].offset || !Same(a.stops[i].color, b.stops[i].color)) return false;
  }
  return true;
}

bool Same(const TextDraw& a, const TextDraw& b) {
  return Same(a.transform, b.transform) && a.width == b.width && a.height == b.height && Same(a.pivot, b.pivot) &&
         a.text == b.text && Same(a.style, b.style);
}

}  // namespace

bool SameDrawing(const DrawCommand& a, const DrawCommand& b) {
  // Equal variant indices keep std::get below from throwing, and equal clip presence makes *b.clip
  // valid whenever a.clip is set.
  if (a.shape.index() != b.shape.index() || a.clip.has_value() != b.clip.has_value()) return false;
  if (a.clip && !Same(*a.clip, *b.clip)) return false;
  return std::visit(
      [&b](const auto& shape) {
        using Shape = std::decay_t<decltype(shape)>;
        return Same(shape, std::get<Shape>(b.shape));
      },
      a.shape);
}

// [SECTION] matching the lists

// The greedy shortest-edit search (Myers): for each number of edits d, the furthest point
// reached on each diagonal k = x - y; then back from the end along the recorded fronts.
bool MatchInOrder(std::span<const DrawCommand* const> before, std::span<const DrawCommand* const> after,
                  std::size_t maxEdits, std::vector<std::size_t>& twinOfNew) {
  const long n = static_cast<long>(before.size());
  const long m = static_cast<long>(after.size());
  // On success entry y holds the index in `before` of the command paired with after[y], or NONE
  // for a new one. Before A B C and after A C need one edit and give 0, 2. On failure the entries
  // stay NONE.
  twinOfNew.assign(after.size(), NONE);
  const long limit = std::min<long>(static_cast<long>(maxEdits), n + m);
  // Diagonals run from -limit to limit and the step rule reads one neighbour on either side, hence
  // the extra slot at both ends.
  const long offset = limit + 1;
  std::vector<long> front(static_cast<std::size_t>(2 * offset + 1), 0);
  std::vector<std::vector<long>> fronts;  // the front after each d, for the way back
  auto at = [&](std::vector<long>& v, long k) -> long& { return v[static_cast<std::size_t>(k + offset)]; };
  auto same = [&](long x, long y) { return SameDrawing(*before[static_cast<std::size_t>(x)], *after[static_cast<std::size_t>(y)]); };

  long found = -1;
  for (long d = 0; d <= limit && found < 0; ++d) {
    // Stepping by 2 lets one array serve: round d writes diagonals of its own parity and reads the
    // neighbours left by round d - 1.
    for (long k = -d; k <= d; k += 2) {
      // Continues from the neighbour that reached further: down keeps x, right adds one, and a tie
      // goes right. In round 0 this reads the zero at k = 1.
      long x = (k == -d || (k != d && at(front, k - 1) < at(front, k + 1))) ? at(front, k + 1) : at(front, k - 1) + 1;
      long y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      at(front, k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    fronts.push_back(front);
  }
  if (found < 0) return false;

  long x = n, y = m;
  for (long d = found; d >= 0; --d) {
    const long k = x - y;
    long startX = 0, startY = 0;
    if (d > 0) {
      // The step choice must mirror the forward rule, ties included, or the walk would leave the
      // path that was found.
      std::vector<long>& previous = fronts[static_cast<std::size_t>(d - 1)];
      const bool down = k == -d || (k != d && at(previous, k - 1) < at(previous, k + 1));
      const long previousK = down ? k + 1 : k - 1;
      startX = at(previous, previousK);
      startY = startX - previousK;
      // the edit itself: one step right (a command gone) or down (a command new)
      const long snakeX = down ? startX : startX + 1;
      const long snakeY = snakeX - k;
      for (long sx = snakeX, sy = snakeY; sx < x && sy < y; ++sx, ++sy) {
        twinOfNew[static_cast<std::size_t>(sy)] = static_cast<std::size_t>(sx);
      }
    } else {
      for (long sx = 0, sy = 0; sx < x && sy < y; ++sx, ++sy) twinOfNew[static_cast<std::size_t>(sy)] = static_cast<std::size_t>(sx);
    }
    x = startX;
    y = startY;
  }
  return true;
}

// [SECTION] region

namespace {
// What merging two rectangles adds to the painted area.
long long MergeCost(const PixelRect& a, const PixelRect& b) {
  // The union's area less the pixels already covered, with the overlap counted once. Two 10 by 10
  // squares side by side with a gap of 10 cost 300 - 200 = 100.
  return a.Union(b).Area() - a.Area() - b.Area() + a.Intersection(b).Area();
}
}  // namespace

void DamageRegion::Add(const PixelRect& rect) {
  if (rect.Empty()) return;
  for (const PixelRect& held : m_rects) {
    if (held.Contains(rect)) return;
  }
  m_rects.push_back(rect);
  // Merging compares pairs, so it waits until the list is well over its limit; until then held
  // rectangles may overlap.
  if (m_rects.size() > 4 * MAX_RECTS) Merge();
}

void DamageRegion::Merge() {
  // Each pass joins one pair and searches again, since the grown rectangle may now meet others. An
  // overlapping pair is taken at once, otherwise the cheapest.
  while (m_rects.size() > 1) {
    std::size_t bestA = 0, bestB = 0;
    long long bestCost = std::numeric_limits<long long>::max();
    bool overlap = false;
    for (std::size_t a = 0; a < m_rects.size() && !overlap; ++a) {
      for (std::size_t b = a + 1; b < m_rects.size(); ++b) {
        if (m_rects[a].Intersects(m_rects[b])) {
          bestA = a;
          bestB = b;
          overlap = true;
          break;
        }
        const long long cost = MergeCost(m_rects[a], m_rects[b]);
        if (cost < bestCost) {
          bestCost = cost;
          bestA = a;
          bestB = b;
        }
      }
    }
    // Stops only when the rectangles are disjoint, within MAX_RECTS, and the cheapest join costs
    // more than PASS_COST_PIXELS.
    if (!overlap && bestCost > PASS_COST_PIXELS && m_rects.size() <= MAX_RECTS) return;
    m_rects[bestA] = m_rects[bestA].Union(m_rects[bestB]);
    // bestB is greater than bestA, so erasing it leaves the joined rectangle in place.
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
}

// Grows the region to take in the whole of a rectangle it partly covers; one that meets nothing is
// not added. True means the region grew, so rectangles tested earlier may meet it now.
bool DamageRegion::Enclose(const PixelRect& rect) {
  if (rect.Empty()) return false;
  for (PixelRect& held : m_rects) {
    if (!held.Intersects(rect)) continue;
    if (held.Contains(rect)) return false;  // rectangles are disjoint: no other meets it
    held = held.Union(rect);
    // Growth may break the disjointness, so it is restored here. Merge can erase elements, so
    // `held` must not be used afterwards.
    Merge();
    return true;
  }
  return false;
}

long long DamageRegion::Area() const {
  long long area = 0;
  // Overlapping pixels count more than once here, so the sum is exact only after Merge.
  for (const PixelRect& rect : m_rects) area += rect.Area();
  return area;
}

}  // namespace vials
