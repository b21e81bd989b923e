#pragma once
// Flight paths over the board, in world x-y: a flying glass or ball keeps clear of the tubes it
// passes and inside the picture.
//
// The board's free space is read off the tubes' glass boxes: rows of glasses (top row first),
// a lane above each row (up to the row above, or the picture's top for the top row) and a
// corridor beside the rows on either side. A ball flies within the lanes and, between rows,
// down or up a side corridor, on a polyline with rounded corners. A glass is carried as a
// turned rectangle: it rises in its own column, tilting as far as its neighbours let it, until
// it can go straight to where it pours.

#include <array>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace vials {

// An axis-aligned box: left, bottom, right, top.
struct Box {
  float left = 0.0F;
  float bottom = 0.0F;
  float right = 0.0F;
  float top = 0.0F;

  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  Box Grown(float by) const { return {left - by, bottom - by, right + by, top + by}; }
  bool Empty() const { return !(right > left) || !(top > bottom); }
};

// A glass placed: its root's world point and its turn about it, degrees counter-clockwise.
struct Pose {
  Vector2 root;
  float degrees = 0.0F;
};

using Quad = std::array<Vector2, 4>;

// The glass's local box (in its root's space) placed at `pose`.
Quad Place(const Box& local, const Pose& pose);
Box Bounds(const Quad& quad);
// How deep a turned rectangle reaches into a box: the least push along the separating axes
// that would part them; 0 when they are apart or only touch.
float Penetration(const Quad& quad, const Box& box);
// The deepest reach into any of `boxes`.
float Penetration(const Quad& quad, std::span<const Box> boxes);
// How far the quad reaches out of `inside`; 0 when it lies within.
float Outside(const Quad& quad, const Box& inside);

Pose Lerp(const Pose& a, const Pose& b, float t);

// Poses walked in order, each leg as long as its root's travel plus its turn (`unitsPerDegree`).
class PoseTrack {
 public:
  PoseTrack() = default;
  PoseTrack(std::vector<Pose> keys, float unitsPerDegree);
  float Length() const { return m_length; }
  const std::vector<Pose>& Keys() const { return m_keys; }
  // 0: the first key, 1: the last.
  Pose At(float fraction) const;

 private:
  std::vector<Pose> m_keys;
  std::vector<float> m_at;  // where each key lies along the track
  float m_length = 0.0F;
};

// The carry of a glass from `home` (its upright place) to `hang` (where it pours): first up (or,
// to a row below, down) home's column, turning towards the hang's tilt as far as the boxes let
// it, then straight to the hang. A carry that cannot clear every box crosses the row between on
// its last leg, or else takes the least-deep way.
struct Carry {
  std::vector<Pose> keys;  // from home to hang
  float depth = 0.0F;      // the deepest reach into a box (or out of the picture) on the way; 0: clear
};
Carry PlanCarry(const Box& glass, const Pose& home, const Pose& hang, std::span<const Box> obstacles,
                const Box& picture);

// The board's free space for flights.
struct BoardSpace {
  std::vector<Box> rows;  // each row's glasses together, top row first
  Box picture;
  float left = 0.0F;   // the rows' outer edges: the side corridors lie beyond them
  float right = 0.0F;
};
BoardSpace MakeBoardSpace(std::span<const Box> glasses, const Box& picture);
// The row whose glasses stand under `point` (the lane above row r belongs to r); the lowest row
// when below them all.
int LaneOf(const BoardSpace& space, const Vector2& point);

// The corners of a ball's flight from `start` to `end` (two tube tops), a ball of `radius`:
// within one lane a hump over the row; between lanes along the lanes and down or up the side
// corridor that makes the shorter way (the roomier one when only one has room).
std::vector<Vector2> PlanFlight(const BoardSpace& space, const Vector2& start, const Vector2& end, float radius);

// A polyline with its inner corners rounded (quadratic arcs of up to `cornerRadius`), walked by
// distance.
class FlightPath {
 public:
  FlightPath(std::span<const Vector2> corners, float cornerRadius);
  float Length() const { return m_length; }
  Vector2 At(float distance) const;
  const std::vector<Vector2>& Points() const { return m_points; }

 private:
  std::vector<Vector2> m_points;
  std::vector<float> m_at;
  float m_length = 0.0F;
};

}  // namespace vials
