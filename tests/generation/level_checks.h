#pragma once
// The shape every generated level must have, checked on the finished LevelModel.

#include <string>
#include <utility>
#include <vector>

#include "core/level_model.h"
#include "generation/level_params.h"
#include "generation/tube_obj.h"

namespace vials::testing {

// Empty when `level` is F tubes of L segments then E empty tubes, all of capacity L, each of
// F distinct palette colours exactly L times; otherwise what is wrong.
inline std::string ShapeProblem(const LevelModel& level, const LevelParams& p, const std::vector<Color>& palette) {
  const int L = p.levels;
  const int F = p.filledTubes;
  const int E = p.emptyTubes;
  if (level.TubeSegmentsCount() != L) return "capacity " + std::to_string(level.TubeSegmentsCount());
  if (level.TargetTubes() != F) return "target " + std::to_string(level.TargetTubes());
  if (level.Tubes().size() != static_cast<std::size_t>(F + E)) return std::to_string(level.Tubes().size()) + " tubes";
  std::vector<std::pair<Color, int>> counts;
  for (std::size_t t = 0; t < level.Tubes().size(); ++t) {
    const TubeModel& tube = level.Tubes()[t];
    const std::size_t expected = t < static_cast<std::size_t>(F) ? static_cast<std::size_t>(L) : 0;
    if (tube.SegmentTargetCount() != L) return "tube " + std::to_string(t) + " has capacity " + std::to_string(tube.SegmentTargetCount());
    if (tube.Segments().size() != expected) {
      return "tube " + std::to_string(t) + " holds " + std::to_string(tube.Segments().size()) + " segments";
    }
    for (const TubeSegmentModel& segment : tube.Segments()) {
      bool found = false;
      for (auto& [color, count] : counts) {
        if (ColorsIdentical(color, segment.Color())) {
          ++count;
          found = true;
        }
      }
      if (!found) counts.emplace_back(segment.Color(), 1);
    }
  }
  if (counts.size() != static_cast<std::size_t>(F)) return std::to_string(counts.size()) + " colours";
  for (const auto& [color, count] : counts) {
    if (count != L) return "a colour occurs " + std::to_string(count) + " times";
    bool inPalette = false;
    for (const Color& entry : palette) inPalette = inPalette || ColorsIdentical(entry, color);
    if (!inPalette) return "a colour not in the palette";
  }
  return {};
}

inline TubeObj Record(int capacity, const std::string& id, const std::vector<Color>& colors) {
  TubeObj tube(capacity, id);
  for (const Color& color : colors) tube.PushColor(color);
  return tube;
}

}  // namespace vials::testing
