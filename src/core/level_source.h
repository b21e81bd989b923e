#pragma once
// Where the move rules find the current level: the model controller implements this.

#include "core/level_model.h"

namespace vials {

class LevelSource {
 public:
  virtual LevelModel& Level() = 0;

 protected:
  ~LevelSource() = default;
};

}  // namespace vials
