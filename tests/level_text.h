#pragma once
// Hand-made levels for tests, written as text: "AB|BA|" is three tubes split by '|', each listed
// bottom first by colour letter, the last one empty; every tube has the level's capacity.
// Header-only: each folder of tests/ is its own executable.

#include <string>

#include "core/level_model.h"

namespace vials::test {

// `colour` gives the colour of a letter.
template <typename ColourOf>
LevelModel LevelFromText(int capacity, int target, const std::string& tubes, ColourOf colour) {
  LevelModel level;
  level.SetTubeSegmentsCount(capacity);
  level.SetTargetTubes(target);
  TubeModel tube;
  tube.SetSegmentTargetCount(capacity);
  for (std::size_t i = 0; i <= tubes.size(); ++i) {
    if (i == tubes.size() || tubes[i] == '|') {
      level.Tubes().push_back(tube.Clone());
      tube.Segments().clear();
    } else {
      tube.Segments().emplace_back(colour(tubes[i]));
    }
  }
  return level;
}

}  // namespace vials::test
