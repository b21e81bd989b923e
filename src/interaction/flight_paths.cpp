#include "interaction/flight_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vials {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292F;
// Room kept between a flying thing and a glass it passes.
constexpr float CLEARANCE = 0.06F;
// The carry's steps: the rise, in world units, and the tilt tried at each height, in degrees.
constexpr float RISE_STEP = 0.15F;
constexpr float TILT_STEP = 4.0F;
// A straight leg is checked at poses this far apart (its root's travel plus its turn, a degree
// counting as this much).
constexpr float LEG_STEP = 0.08F;
constexpr float LEG_DEGREE = 0.02F;

Vector2 Turn(const Vector2& v, float degrees) {
  const float a = degrees * DEGREES_TO_RADIANS;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The overlap of the projections of a quad and a box on one axis.
float AxisOverlap(const Quad& quad, const Box& box, const Vector2& axis) {
  float qMin = std::numeric_limits<float>::max();
  float qMax = std::numeric_limits<float>::lowest();
  for (const Vector2& p : quad) {
    const float d = Vector2::Dot(p, axis);
    qMin = std::min(qMin, d);
    qMax = std::max(qMax, d);
  }
  const Vector2 corners[] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
  float bMin = std::numeric_limits<float>::max();
  float bMax = std::numeric_limits<float>::lowest();
  for (const Vector2& p : corners) {
    const float d = Vector2::Dot(p, axis);
    bMin = std::min(bMin, d);
    bMax = std::max(bMax, d);
  }
  return std::min(qMax, bMax) - std::max(qMin, bMin);
}

// What a pose costs: how deep it reaches into the boxes and out of the picture, the picture
// weighing far more: a way that must cross a row still keeps inside the picture.
constexpr float OUTSIDE_WEIGHT = 100.0F;
float Cost(const Box& glass, const Pose& pose, std::span<const Box> obstacles, const Box& picture) {
  const Quad quad = Place(glass, pose);
  return Penetration(quad, obstacles) + OUTSIDE_WEIGHT * Outside(quad, picture);
}

// The worst pose of a straight leg; once past `enough` the rest of the leg is not looked at.
float LegCost(const Box& glass, const Pose& a, const Pose& b, std::span<const Box> obstacles, const Box& picture,
              float enough = std::numeric_limits<float>::max()) {
  const float length = Vector2::Distance(a.root, b.root) + std::fabs(b.degrees - a.degrees) * LEG_DEGREE;
  const int samples = std::clamp(static_cast<int>(std::ceil(length / LEG_STEP)), 1, 400);
  float worst = 0.0F;
  for (int i = 1; i <= samples; ++i) {
    worst = std::max(worst, Cost(glass, Lerp(a, b, static_cast<float>(i) / static_cast<float>(samples)), obstacles, picture));
    if (worst > enough) break;
  }
  return worst;
}

}  // namespace

// [SECTION] turned rectangles

Quad Place(const Box& local, const Pose& pose) {
  const float a = pose.degrees * DEGREES_TO_RADIANS;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const Vector2 corners[] = {{local.left, local.bottom}, {local.right, local.bottom}, {local.right, local.top}, {local.left, local.top}};
  Quad quad;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    const Vector2& v = corners[i];
    quad[i] = pose.root + Vector2{v.x * c - v.y * s, v.x * s + v.y * c};
  }
  return quad;
}

Box Bounds(const Quad& quad) {
  Box box{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
  for (const Vector2& p : quad) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

namespace {

// A quad's bounds and its two edge directions, worked out once for all the boxes it meets.
struct QuadAxes {
  Box bounds;
  Vector2 edge0;
  Vector2 edge1;
};

QuadAxes AxesOf(const Quad& quad) {
  // A placed rectangle: its second edge is square to its first.
  const Vector2 edge = (quad[1] - quad[0]).Normalized();
  return {Bounds(quad), edge, {-edge.y, edge.x}};
}

float Penetration(const Quad& quad, const QuadAxes& axes, const Box& box) {
  if (box.Empty()) return 0.0F;
  // The axis-aligned overlaps first: most boxes lie well apart.
  const float x = std::min(axes.bounds.right, box.right) - std::max(axes.bounds.left, box.left);
  const float y = std::min(axes.bounds.top, box.top) - std::max(axes.bounds.bottom, box.bottom);
  if (x <= 0.0F || y <= 0.0F) return 0.0F;
  float least = std::min(x, y);
  for (const Vector2& axis : {axes.edge0, axes.edge1}) {
    const float overlap = AxisOverlap(quad, box, axis);
    if (overlap <= 0.0F) return 0.0F;
    least = std::min(least, overlap);
  }
  return least;
}

}  // namespace

float Penetration(const Quad& quad, const Box& box) { return Penetration(quad, AxesOf(quad), box); }

float Penetration(const Quad& quad, std::span<const Box> boxes) {
  const QuadAxes axes = AxesOf(quad);
  float deepest = 0.0F;
  for (const Box& box : boxes) deepest = std::max(deepest, Penetration(quad, axes, box));
  return deepest;
}

float Outside(const Quad& quad, const Box& inside) {
  if (inside.Empty()) return 0.0F;
  const Box b = Bounds(quad);
  return std::max({0.0F, inside.left - b.left, b.right - inside.right, inside.bottom - b.bottom, b.top - inside.top});
}

Pose Lerp(const Pose& a, const Pose& b, float t) {
  return {Vector2::Lerp(a.root, b.root, t), math::Lerp(a.degrees, b.degrees, t)};
}

// [SECTION] pose tracks

PoseTrack::PoseTrack(std::vector<Pose> keys, float unitsPerDegree) : m_keys(std::move(keys)) {
  m_at.reserve(m_keys.size());
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    if (i > 0) {
      const Pose& a = m_keys[i - 1];
      const Pose& b = m_keys[i];
      m_length += Vector2::Distance(a.root, b.root) + std::fabs(b.degrees - a.degrees) * unitsPerDegree;
    }
    m_at.push_back(m_length);
  }
}

Pose PoseTrack::At(float fraction) const {
  if (m_keys.empty()) return {};
  if (m_keys.size() == 1 || !(m_length > 0.0F)) return fraction < 1.0F ? m_keys.front() : m_keys.back();
  const float at = math::Clamp01(fraction) * m_length;
  const auto next = std::upper_bound(m_at.begin(), m_at.end(), at);
  if (next == m_at.end()) return m_keys.back();
  const auto i = static_cast<std::size_t>(next - m_at.begin());
  const float span = m_at[i] - m_at[i - 1];
  return Lerp(m_keys[i - 1], m_keys[i], span > 0.0F ? (at - m_at[i - 1]) / span : 1.0F);
}

// [SECTION] the carry of a glass

namespace {

// One way out of home's column: the glass goes straight up (or down) it, turning towards the
// hang's tilt only as far as the boxes make it, and leaves it where the way on is clear.
struct ColumnWay {
  std::vector<Pose> keys;  // from home
  float cost = std::numeric_limits<float>::max();  // 0: the straight way on is clear
  bool across = false;  // the way on goes level to over or under the hang, then straight to it
};

// The glass turned about `pivot` (a point of it, in its root's space) standing at `at`.
Pose Pivoted(const Vector2& pivot, const Vector2& at, float degrees) { return {at - Turn(pivot, degrees), degrees}; }

// `pivot`: the point of the glass that goes straight along the column (in its root's space):
// its foot going up, so that its mouth swings over the row; its mouth going down, so that its
// foot swings into the lane below.
ColumnWay WayOutOfColumn(const Box& glass, const Pose& home, const Pose& hang, std::span<const Box> padded,
                         const Box& room, float step, float limit, const Vector2& pivot) {
  const float direction = hang.degrees < 0.0F ? -1.0F : 1.0F;
  const float full = std::fabs(hang.degrees);
  const Vector2 start = home.root + Turn(pivot, home.degrees);
  auto at = [&](float y, float degrees) { return Pivoted(pivot, {start.x, y}, degrees); };
  std::vector<Pose> keys{home};
  ColumnWay best;
  std::size_t bestKeys = 1;
  std::size_t acrossKeys = 0;
  float tilt = std::fabs(home.degrees);
  float climbed = 0.0F;  // the deepest reach of the column so far
  Pose previous = home;
  for (float y = start.y; step > 0.0F ? y <= limit : y >= limit; y += step) {
    // The tilt the glass keeps here: the one it had while that is clear (a glass that does not
    // turn is quickly drawn), else the least further one that is, else the least deep.
    float chosen = tilt;
    float chosenCost = Cost(glass, at(y, direction * chosen), padded, room);
    for (float t = tilt + TILT_STEP; chosenCost > 0.0F && t <= full + 0.5F * TILT_STEP; t += TILT_STEP) {
      const float candidate = std::min(t, full);
      const float cost = Cost(glass, at(y, direction * candidate), padded, room);
      if (cost < chosenCost) {
        chosen = candidate;
        chosenCost = cost;
      }
    }
    tilt = chosen;
    // From here the glass goes on turning as it travels.
    const Pose turn = at(y, direction * tilt);
    if (!(y == start.y)) keys.push_back(turn);
    climbed = std::max({climbed, chosenCost, LegCost(glass, previous, turn, padded, room)});
    previous = turn;
    // Only a way better than the best so far is worth its whole length.
    const float cost = std::max(climbed, LegCost(glass, turn, hang, padded, room, best.cost));
    if (cost < best.cost) {
      best.cost = cost;
      bestKeys = keys.size();
    }
    if (cost <= 0.0F) break;
    const Pose level{{hang.root.x, turn.root.y}, hang.degrees};
    if (acrossKeys == 0 && climbed <= 0.0F && LegCost(glass, turn, level, padded, room, 0.0F) <= 0.0F) {
      acrossKeys = keys.size();
    }
  }
  if (best.cost > 0.0F && acrossKeys > 0) {
    keys.resize(acrossKeys);
    keys.push_back({{hang.root.x, keys.back().root.y}, hang.degrees});
    best.across = true;
  } else {
    keys.resize(bestKeys);
  }
  best.keys = std::move(keys);
  return best;
}

}  // namespace

Carry PlanCarry(const Box& glass, const Pose& home, const Pose& hang, std::span<const Box> obstacles,
                const Box& picture) {
  std::vector<Box> padded(obstacles.begin(), obstacles.end());
  for (Box& box : padded) box = box.Grown(CLEARANCE);
  const Box room = picture.Empty() ? picture : picture.Grown(-CLEARANCE);
  // Up the column first: the glass rises out of its row. A hang below may be reached clear
  // down the column instead, through the tube's own place (a row under it). Where neither is
  // clear, the glass crosses the row between on a last straight leg; failing that, it takes
  // the least deep way.
  ColumnWay way = WayOutOfColumn(glass, home, hang, padded, room, RISE_STEP,
                                 std::max(home.root.y, hang.root.y) + glass.Height() + 1.0F,
                                 {(glass.left + glass.right) * 0.5F, glass.bottom});
  if (way.cost > 0.0F && hang.root.y < home.root.y) {
    ColumnWay down = WayOutOfColumn(glass, home, hang, padded, room, -RISE_STEP, hang.root.y - glass.Height(),
                                    {(glass.left + glass.right) * 0.5F, glass.top});
    if (down.cost <= 0.0F || (!way.across && down.cost < way.cost)) way = std::move(down);
  }
  way.keys.push_back(hang);
  // The depth of the whole way as played, leg by leg.
  Carry carry{std::move(way.keys), 0.0F};
  for (std::size_t i = 1; i < carry.keys.size(); ++i) {
    carry.depth = std::max(carry.depth, LegCost(glass, carry.keys[i - 1], carry.keys[i], padded, room));
  }
  return carry;
}

// [SECTION] ball flights

BoardSpace MakeBoardSpace(std::span<const Box> glasses, const Box& picture) {
  BoardSpace space;
  space.picture = picture;
  std::vector<Box> sorted(glasses.begin(), glasses.end());
  std::sort(sorted.begin(), sorted.end(), [](const Box& a, const Box& b) { return a.top > b.top; });
  space.left = std::numeric_limits<float>::max();
  space.right = std::numeric_limits<float>::lowest();
  for (const Box& glass : sorted) {
    space.left = std::min(space.left, glass.left);
    space.right = std::max(space.right, glass.right);
    // Glasses whose heights overlap stand in one row.
    if (!space.rows.empty() && glass.top > space.rows.back().bottom) {
      Box& row = space.rows.back();
      row = {std::min(row.left, glass.left), std::min(row.bottom, glass.bottom), std::max(row.right, glass.right),
             std::max(row.top, glass.top)};
    } else {
      space.rows.push_back(glass);
    }
  }
  return space;
}

int LaneOf(const BoardSpace& space, const Vector2& point) {
  for (std::size_t r = 0; r < space.rows.size(); ++r) {
    if (point.y >= space.rows[r].top - CLEARANCE) return static_cast<int>(r);
  }
  return std::max(0, static_cast<int>(space.rows.size()) - 1);
}

std::vector<Vector2> PlanFlight(const BoardSpace& space, const Vector2& start, const Vector2& end, float radius) {
  if (space.rows.empty()) return {start, end};
  const float keep = radius + CLEARANCE;
  // The height a ball crosses lane r at: a little over the higher of its two ends, under the
  // row above (or the picture's top), over the row below.
  auto travel = [&](int lane, float over) {
    const Box& row = space.rows[static_cast<std::size_t>(lane)];
    const float floor = row.top + keep;
    const float ceiling = lane == 0 ? (space.picture.Empty() ? std::numeric_limits<float>::max() : space.picture.top - keep)
                                    : space.rows[static_cast<std::size_t>(lane) - 1].bottom - keep;
    const float h = std::min(over, ceiling);
    return h < floor ? std::max(floor, (floor + ceiling) * 0.5F) : h;
  };
  const int from = LaneOf(space, start);
  const int to = LaneOf(space, end);
  const float dx = std::fabs(end.x - start.x);
  if (from == to) {
    const float hump = std::min(1.0F, 0.35F + 0.06F * dx);
    const float h = travel(from, std::max(start.y, end.y) + hump);
    return {start, {start.x, h}, {end.x, h}, end};
  }
  const float hStart = travel(from, start.y + 0.35F);
  const float hEnd = travel(to, end.y + 0.35F);
  // The corridors beside the rows: their middles, and how much room they leave a ball.
  const Box& picture = space.picture;
  const float leftEdge = picture.Empty() ? space.left - 2.0F * keep : picture.left;
  const float rightEdge = picture.Empty() ? space.right + 2.0F * keep : picture.right;
  const float leftRoom = space.left - leftEdge;
  const float rightRoom = rightEdge - space.right;
  const float leftX = leftRoom >= 2.0F * keep ? space.left - keep : (space.left + leftEdge) * 0.5F;
  const float rightX = rightRoom >= 2.0F * keep ? space.right + keep : (space.right + rightEdge) * 0.5F;
  auto way = [&](float x) {
    return std::fabs(start.x - x) + std::fabs(end.x - x) + std::fabs(hStart - hEnd);
  };
  bool left = way(leftX) <= way(rightX);
  const bool leftFits = leftRoom >= 2.0F * keep;
  const bool rightFits = rightRoom >= 2.0F * keep;
  if (leftFits != rightFits) left = leftFits;
  if (!leftFits && !rightFits) left = leftRoom >= rightRoom;
  const float x = left ? leftX : rightX;
  return {start, {start.x, hStart}, {x, hStart}, {x, hEnd}, {end.x, hEnd}, end};
}

// [SECTION] rounded polylines

FlightPath::FlightPath(std::span<const Vector2> corners, float cornerRadius) {
  // Corners that coincide add nothing.
  std::vector<Vector2> points;
  for (const Vector2& p : corners) {
    if (points.empty() || Vector2::Distance(points.back(), p) > 1e-4F) points.push_back(p);
  }
  if (points.empty()) points.push_back({});
  constexpr int ARC_SAMPLES = 8;
  m_points.push_back(points.front());
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const Vector2 in = points[i] - points[i - 1];
    const Vector2 out = points[i + 1] - points[i];
    const float r = std::min({cornerRadius, in.Magnitude() * 0.5F, out.Magnitude() * 0.5F});
    const Vector2 a = points[i] - in.Normalized() * r;
    const Vector2 b = points[i] + out.Normalized() * r;
    for (int s = 0; s <= ARC_SAMPLES; ++s) {
      const float t = static_cast<float>(s) / ARC_SAMPLES;
      m_points.push_back(Vector2::Lerp(Vector2::Lerp(a, points[i], t), Vector2::Lerp(points[i], b, t), t));
    }
  }
  if (points.size() > 1) m_points.push_back(points.back());
  m_at.reserve(m_points.size());
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    if (i > 0) m_length += Vector2::Distance(m_points[i - 1], m_points[i]);
    m_at.push_back(m_length);
  }
}

Vector2 FlightPath::At(float distance) const {
  if (m_points.size() == 1 || !(m_length > 0.0F)) return m_points.back();
  const float at = math::Clamp(distance, 0.0F, m_length);
  const auto next = std::upper_bound(m_at.begin(), m_at.end(), at);
  if (next == m_at.end()) return m_points.back();
  const auto i = static_cast<std::size_t>(next - m_at.begin());
  const float span = m_at[i] - m_at[i - 1];
  return Vector2::Lerp(m_points[i - 1], m_points[i], span > 0.0F ? (at - m_at[i - 1]) / span : 1.0F);
}

}  // namespace vials
