/*
 * Turns a level number into generator settings through five ranges tested in rising order, so each
 * range relies on the earlier ones having returned. Inside the table, division steps the larger
 * settings while remainders cycle the planted pairs. The last range also draws from the global
 * random source, so calling it there moves that sequence on.
 */
#include "generation/level_params.h"

#include "platform/base/random.h"

namespace vials {

LevelParams GenerateLevelParams(std::int32_t currentLevel) {
  // 64-bit, so that n - 3 and the like cannot overflow at the ends of the range. C++ division
  // truncates toward zero and % keeps the sign of the dividend, as the table expects.
  const std::int64_t n = currentLevel;
  constexpr std::int32_t EMPTY_TUBES = 2;

  if (n <= 20) {
    const std::int64_t r = (n - 3) % 9;
    const std::int32_t levels = r <= 2 ? 4 : (r <= 5 ? 5 : 6);
    // The colour count rises at 11 and 20, one number before the height drops back: level 11 gives
    // 6 segments and 5 colours, level 12 gives 4 and 5.
    const auto filled = static_cast<std::int32_t>((n - 2) / 9 + 4);
    const std::int64_t s = (n - 3) % 3;
    const std::int32_t dupLevel = s == 0 ? 2 : (s == 2 ? 0 : 1);
    return {levels, filled, EMPTY_TUBES, dupLevel, 2};
  }
  if (n <= 35) {
    const auto levels = static_cast<std::int32_t>((n - 21) / 5 + 4);
    const std::int64_t d = (n - 21) % 5;
    const std::int32_t dupLevel = d <= 1 ? 2 : (d <= 3 ? 1 : 0);
    const std::int32_t dupQuantity = d == 1 || d == 3 ? 1 : 3;
    return {levels, 6, EMPTY_TUBES, dupLevel, dupQuantity};
  }
  if (n <= 56) {
    const auto levels = static_cast<std::int32_t>((n - 36) / 7 + 4);
    const std::int64_t d = (n - 36) % 7;
    const std::int32_t dupLevel = d <= 2 ? 2 : (d <= 5 ? 1 : 0);
    const std::int32_t dupQuantity = d == 1 || d == 4 ? 2 : (d == 2 || d == 5 ? 1 : 3);
    return {levels, 7, EMPTY_TUBES, dupLevel, dupQuantity};
  }
  if (n <= 110) {
    // 57-65 and 84-92: 4; 66-74 and 93-101: 5; 75-83 and 102-110: 6.
    const auto levels = static_cast<std::int32_t>(((n - 57) % 27) / 9 + 4);
    const auto filled = static_cast<std::int32_t>((n - 57) / 27 + 8);
    const std::int64_t d = (n - 57) % 9;
    const std::int32_t dupLevel = d <= 3 ? 2 : (d <= 7 ? 1 : 0);
    // Level 100 has d = 7, so depth 1 and 4 - 7 % 4 = 1 tube.
    const std::int32_t dupQuantity = d == 8 ? 3 : static_cast<std::int32_t>(4 - d % 4);
    return {levels, filled, EMPTY_TUBES, dupLevel, dupQuantity};
  }
  const std::int32_t filled = (n - 111) % 4 <= 1 ? 8 : 9;
  // Swapping these two draws would change the levels of a seeded run.
  const std::int32_t dupLevel = 2 - Random::Below(3);  // drawn first
  const std::int32_t dupQuantity = 4 - Random::Below(4);
  return {6, filled, EMPTY_TUBES, dupLevel, dupQuantity};
}

}  // namespace vials
