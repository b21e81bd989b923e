#pragma once
// The puzzle as plain data: a level of tubes, each a stack of coloured segments, bottom first.

#include <vector>

#include "platform/base/color.h"

namespace vials {

// Colours match when the sum of squared component differences is below 1e-10 in single
// precision; a NaN makes them not match. The move rule and the generator use this.
bool ColorsMatch(const Color& a, const Color& b);
// Colours are identical when every component is equal, NaN equal to NaN and 0 to -0.
// The completed-tube test and colour-keyed tables use this.
bool ColorsIdentical(const Color& a, const Color& b);

class TubeSegmentModel {
 public:
  TubeSegmentModel() = default;
  explicit TubeSegmentModel(const vials::Color& color) : m_color(color) {}

  const vials::Color& Color() const { return m_color; }
  void SetColor(const vials::Color& color) { m_color = color; }

  TubeSegmentModel Clone() const { return *this; }

 private:
  vials::Color m_color{0, 0, 0, 0};
};

class TubeModel {
 public:
  int SegmentTargetCount() const { return m_segmentTargetCount; }
  void SetSegmentTargetCount(int count) { m_segmentTargetCount = count; }

  // The segments, bottom first; the last one is the top, the only one that moves.
  std::vector<TubeSegmentModel>& Segments() { return m_segments; }
  const std::vector<TubeSegmentModel>& Segments() const { return m_segments; }
  void SetSegments(std::vector<TubeSegmentModel> segments) { m_segments = std::move(segments); }

  // A deep copy that shares nothing with this tube.
  TubeModel Clone() const { return *this; }

 private:
  int m_segmentTargetCount = 0;
  std::vector<TubeSegmentModel> m_segments;
};

// Not copyable: a level is copied only through its JSON.
class LevelModel {
 public:
  LevelModel() = default;
  LevelModel(const LevelModel&) = delete;
  LevelModel& operator=(const LevelModel&) = delete;
  LevelModel(LevelModel&&) = default;
  LevelModel& operator=(LevelModel&&) = default;

  int TubeSegmentsCount() const { return m_tubeSegmentsCount; }
  void SetTubeSegmentsCount(int count) { m_tubeSegmentsCount = count; }

  int TargetTubes() const { return m_targetTubes; }
  void SetTargetTubes(int count) { m_targetTubes = count; }

  // A tube's position in this list is its model index.
  std::vector<TubeModel>& Tubes() { return m_tubes; }
  const std::vector<TubeModel>& Tubes() const { return m_tubes; }

 private:
  int m_tubeSegmentsCount = 0;
  int m_targetTubes = 0;
  std::vector<TubeModel> m_tubes;
};

}  // namespace vials
