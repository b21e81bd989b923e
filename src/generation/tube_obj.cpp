/*
 * Keeps the segment list, its count and the lock flag in step as colours go on and off.
 */
#include "generation/tube_obj.h"

#include "core/level_model.h"

namespace vials {

void TubeObj::FillTube(const Color& color) {
  for (int i = 0; i < levelsQuantity; ++i) levels.push_back(color);
  currentLevel = levelsQuantity;
}

bool TubeObj::PushColor(const Color& color) {
  if (currentLevel >= levelsQuantity) return false;
  levels.push_back(color);
  ++currentLevel;
  // A matching push leaves a raised flag up.
  if (currentLevel >= 2 && !ColorsMatch(levels[levels.size() - 1], levels[levels.size() - 2])) lockForSpread = true;
  return true;
}

bool TubeObj::PopColor() {
  if (currentLevel <= 0) return false;
  levels.pop_back();
  --currentLevel;
  // Popping B from A A B exposes a matching pair and unlocks; popping C from A B C leaves the flag
  // alone.
  if (currentLevel == 1) {
    lockForSpread = false;
  } else if (currentLevel >= 2 && ColorsMatch(levels[levels.size() - 1], levels[levels.size() - 2])) {
    lockForSpread = false;
  }
  return true;
}

}  // namespace vials
