/*
 * Pins down how a tube's colour stack, its count and its lock flag change together. Record builds
 * a tube in a chosen state, and the parameterised test copies it, applies one push or pop and
 * compares the return value, count and flag. Colours are listed bottom first, so the last one is
 * the top.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/level_model.h"
#include "generation/tube_obj.h"

namespace vials {
namespace {

const Color R{1, 0, 0, 1};
const Color B{0, 0, 1, 1};

TubeObj Record(int capacity, std::initializer_list<Color> colors, bool locked) {
  TubeObj tube(capacity, "1");
  for (const Color& c : colors) tube.levels.push_back(c);
  tube.currentLevel = static_cast<int>(tube.levels.size());
  // Set directly rather than through pushes, so a case can start from a flag that its colours
  // would not produce, such as a locked tube holding a lone R.
  tube.lockForSpread = locked;
  return tube;
}

TEST(TubeObj, FillTubeFillsToCapacityAndKeepsTheLock) {
  TubeObj tube(4, "7");
  tube.lockForSpread = true;
  tube.FillTube(R);
  EXPECT_EQ(tube.currentLevel, 4);
  EXPECT_EQ(tube.levels.size(), 4U);
  EXPECT_TRUE(tube.IsLockForSpread());
  EXPECT_EQ(tube.id, "7");
}

struct StepCase {
  const char* name;
  TubeObj before;
  bool push;  // else pop
  // Ignored by pops, whose cases pass R as filler.
  Color color;
  bool result;
  int count;
  bool locked;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class TubeObjStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TubeObjStep, UpdatesCountAndLockFromTheTopPair) {
  StepCase c = GetParam();
  TubeObj tube = c.before;
  const bool result = c.push ? tube.PushColor(c.color) : tube.PopColor();
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(tube.currentLevel, c.count);
  EXPECT_EQ(static_cast<int>(tube.levels.size()), c.count);
  EXPECT_EQ(tube.IsLockForSpread(), c.locked);
}

// A push sets the flag when the new colour differs from the one beneath and otherwise leaves it. A
// pop clears it when the top two colours left match or a single one remains; a mixed pair or an
// emptied tube leaves it as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, TubeObjStep,
    ::testing::Values(
        StepCase{"push_onto_full", Record(2, {R, B}, true), true, R, false, 2, true},
        StepCase{"push_other_colour_locks", Record(4, {B}, false), true, R, true, 2, true},
        StepCase{"push_same_colour_stays_open", Record(4, {B}, false), true, B, true, 2, false},
        StepCase{"push_never_clears", Record(4, {R, B}, true), true, B, true, 3, true},
        StepCase{"push_onto_empty", Record(4, {}, false), true, R, true, 1, false},
        StepCase{"pop_keeps_flag_on_mixed_pair", Record(4, {R, B, B}, false), false, R, true, 2, false},
        StepCase{"pop_keeps_set_flag_on_mixed_pair", Record(4, {B, R, R}, true), false, R, true, 2, true},
        StepCase{"pop_to_matching_pair_clears", Record(4, {R, R, B}, true), false, R, true, 2, false},
        StepCase{"pop_to_single_clears", Record(4, {R, B}, true), false, R, true, 1, false},
        StepCase{"pop_to_empty_keeps_flag", Record(4, {R}, true), false, R, true, 0, true},
        StepCase{"pop_empty", Record(4, {}, false), false, R, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials
