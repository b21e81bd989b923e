#pragma once
// Reading the model controller's scene data from the assets folder: the palette
// ("palette.json") and the tutorial levels ("levels/level_1.json", "levels/level_2.json", ...,
// up to the highest number there is, and at least the two that carry the hints). Errors name
// the file.

#include <string>
#include <vector>

#include "platform/base/color.h"

namespace vials {

struct LevelAssets {
  static constexpr const char* PALETTE = "palette.json";
  // The largest number of colours a level asks for.
  static constexpr int MIN_PALETTE_SIZE = 9;

  // {"colors": [{"name": "red", "hex": "#BA1007"}, ...]}: at least MIN_PALETTE_SIZE colours,
  // no two alike. Throws ResourceError.
  static std::vector<Color> LoadPalette(const std::string& name = PALETTE);
  // Levels 1 and 2 carry the tutorial hints, so they are always tutorials.
  static constexpr int MIN_TUTORIALS = 2;

  // The tutorial texts in level order; each is checked to be a playable level. A missing or
  // unreadable one among them throws ResourceError naming it.
  static std::vector<std::string> LoadTutorials();
  static std::string TutorialName(int levelNumber);
};

}  // namespace vials
