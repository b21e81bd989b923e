#pragma once
// TubeObj: the generator's working record of a tube, on which it does all its pushes, pops and
// swaps before the result becomes a LevelModel.

#include <string>
#include <vector>

#include "platform/base/color.h"

namespace vials {

class TubeObj {
 public:
  TubeObj(int levelsQuantity, std::string id) : levelsQuantity(levelsQuantity), id(std::move(id)) {}

  // Fills a new, empty record with `levelsQuantity` segments of one colour.
  void FillTube(const Color& color);
  // Puts one segment on top; false when full. Raises the lock flag when the new top differs
  // from the segment beneath it.
  bool PushColor(const Color& color);
  // Takes the top segment off; false when empty. Lowers the lock flag when one segment or a
  // matching top pair remains.
  bool PopColor();
  bool IsLockForSpread() const { return lockForSpread; }

  int levelsQuantity;          // capacity in segments
  int currentLevel = 0;        // segments held; always levels.size()
  std::vector<Color> levels;   // bottom first
  bool lockForSpread = false;  // while set, the generator takes nothing from this tube
  std::string id;              // unique within one generation run
};

}  // namespace vials
