/*
 * Pins how a level number becomes its parameters: fixed rows up to 110, random draws from 111 on,
 * and no overflow at either end of int. Tests of the drawn values seed Random and then either
 * repeat the draws by hand or gather results over many seeds.
 */
#include <limits>

#include <gtest/gtest.h>

#include "generation/level_params.h"
#include "platform/base/random.h"

namespace vials {
namespace {

struct Row {
  int n;
  LevelParams expected;
};

TEST(LevelParams, TellingRowsOfTheTable) {
  // The second value is the number of filled tubes. For low numbers it is (n - 2) / 9 + 4 with
  // truncating division: -33 gives -3 + 4 = 1, and -34 gives -4 + 4 = 0, the first number without
  // a colour.
  const Row rows[] = {
      {1, {4, 4, 2, 1, 2}},  {3, {4, 4, 2, 2, 2}},  {5, {4, 4, 2, 0, 2}},  {6, {5, 4, 2, 2, 2}},
      {9, {6, 4, 2, 2, 2}},  {11, {6, 5, 2, 0, 2}}, {20, {6, 6, 2, 0, 2}}, {21, {4, 6, 2, 2, 3}},
      {22, {4, 6, 2, 2, 1}}, {35, {6, 6, 2, 0, 3}}, {37, {4, 7, 2, 2, 2}}, {56, {6, 7, 2, 0, 3}},
      {57, {4, 8, 2, 2, 4}}, {65, {4, 8, 2, 0, 3}}, {66, {5, 8, 2, 2, 4}}, {75, {6, 8, 2, 2, 4}},
      {84, {4, 9, 2, 2, 4}}, {93, {5, 9, 2, 2, 4}}, {102, {6, 9, 2, 2, 4}}, {110, {6, 9, 2, 0, 3}},
      {61, {4, 8, 2, 1, 4}}, {64, {4, 8, 2, 1, 1}}, {0, {4, 4, 2, 2, 2}},  {-1, {4, 4, 2, 1, 2}},
      {-25, {4, 1, 2, 1, 2}}, {-33, {4, 1, 2, 2, 2}}, {-34, {4, 0, 2, 1, 2}},
  };
  for (const Row& row : rows) EXPECT_EQ(GenerateLevelParams(row.n), row.expected) << "level " << row.n;
}

TEST(LevelParams, FromLevel111DrawsDupLevelThenDupQuantity) {
  for (int n = 111; n <= 118; ++n) {
    Random::Seed(static_cast<std::uint64_t>(n));
    // Must be drawn before the quantity, as swapping the two would pair each draw with the wrong
    // range.
    const int dupLevel = 2 - Random::Below(3);
    const int dupQuantity = 4 - Random::Below(4);
    Random::Seed(static_cast<std::uint64_t>(n));
    const LevelParams p = GenerateLevelParams(n);
    EXPECT_EQ(p, LevelParams(6, (n - 111) % 4 <= 1 ? 8 : 9, 2, dupLevel, dupQuantity)) << "level " << n;
  }
}

TEST(LevelParams, DrawsCoverEveryDepthAndQuantityAndNothingElse) {
  bool seenDepth[3] = {};
  bool seenQuantity[5] = {};
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Random::Seed(seed);
    const LevelParams p = GenerateLevelParams(500);
    // These bounds also guard the array indices below. Quantities start at 1, so slot 0 stays
    // unused.
    ASSERT_GE(p.dupLevel, 0);
    ASSERT_LE(p.dupLevel, 2);
    ASSERT_GE(p.dupQuantity, 1);
    ASSERT_LE(p.dupQuantity, 4);
    seenDepth[p.dupLevel] = true;
    seenQuantity[p.dupQuantity] = true;
  }
  EXPECT_TRUE(seenDepth[0] && seenDepth[1] && seenDepth[2]);
  EXPECT_TRUE(seenQuantity[1] && seenQuantity[2] && seenQuantity[3] && seenQuantity[4]);
}

TEST(LevelParams, ExtremeNumbersComputeWithoutOverflow) {
  const int lowest = std::numeric_limits<int>::min();
  const LevelParams low = GenerateLevelParams(lowest);
  EXPECT_EQ(low.levels, 4);
  // Widened first, because lowest - 2 doesn't fit an int.
  EXPECT_EQ(low.filledTubes, static_cast<int>((static_cast<long long>(lowest) - 2) / 9 + 4));
  const LevelParams high = GenerateLevelParams(std::numeric_limits<int>::max());
  EXPECT_EQ(high.levels, 6);
  EXPECT_EQ(high.filledTubes, 8);  // (2147483647 - 111) rem 4 is 0
}

}  // namespace
}  // namespace vials
