#pragma once
// LevelParams: what the generator is asked for at one level number, and the table that gives it.

#include <cstdint>

namespace vials {

struct LevelParams {
  LevelParams(std::int32_t levels, std::int32_t filledTubes, std::int32_t emptyTubes, std::int32_t dupLevel,
              std::int32_t dupQuantity)
      : levels(levels), filledTubes(filledTubes), emptyTubes(emptyTubes), dupLevel(dupLevel), dupQuantity(dupQuantity) {}

  std::int32_t levels;       // segments per tube (L)
  std::int32_t filledTubes;  // colours and full tubes (F); the level's target
  std::int32_t emptyTubes;   // empty tubes (E)
  std::int32_t dupLevel;     // depth of the planted same-colour pairs (D); 0 plants none
  std::int32_t dupQuantity;  // full tubes that must end with such a pair (Q)

  friend bool operator==(const LevelParams&, const LevelParams&) = default;
};

// Fixed by the level number, except from 111 on, where D and then Q are drawn from the global
// random source. Defined for every 32-bit number (the arithmetic is done in 64 bits); numbers
// far below 1 give F of 0 or less, which no level can be built from.
LevelParams GenerateLevelParams(std::int32_t currentLevel);

}  // namespace vials
