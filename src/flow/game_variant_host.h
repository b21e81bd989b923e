#pragma once
// GameVariantHost: what the game flow asks of the scene for the settings menu's game switch —
// which game is being played, and to build the other one's board in place. The scene assembly
// implements it; the flow stores the player's choice and restarts the level.

#include "generation/app_settings.h"

namespace vials {

class GameVariantHost {
 public:
  virtual GameVariant CurrentVariant() const = 0;
  // Replaces the board's variant parts (tube template, move and select animations); the level
  // views are rebuilt by the next level start.
  virtual void BuildVariant(GameVariant variant) = 0;

 protected:
  ~GameVariantHost() = default;
};

}  // namespace vials
