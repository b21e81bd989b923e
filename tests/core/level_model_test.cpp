/*
 * Checks the level data: the two ways to compare colours, the deep copy of a tube and the state of
 * a new level. The colour cases run through one parameterised test, which also swaps the arguments
 * of ColorsMatch. The clone test changes the copy and then the original, and looks each time at
 * the other one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/level_model.h"

namespace vials {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ColorCase {
  const char* name;
  Color a;
  Color b;
  // match is the comparison with a tolerance and identical the exact one. They also part on NaN:
  // against itself it is identical but does not match.
  bool match;
  bool identical;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
};

class ColorComparison : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorComparison, MatchAndIdenticalFollowTheirOwnRules) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(ColorsMatch(c.a, c.b), c.match);
  EXPECT_EQ(ColorsIdentical(c.a, c.b), c.identical);
  EXPECT_EQ(ColorsMatch(c.b, c.a), c.match) << "symmetric";
}

// The bound applies to the squared distance: a difference of 0.0000099 squares to about 9.8e-11
// and matches, while 0.0000101 does not. The names become part of the test names, so they must be
// unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorComparison,
    ::testing::Values(
        ColorCase{"equal", {0.2F, 0.4F, 0.6F, 1}, {0.2F, 0.4F, 0.6F, 1}, true, true},
        ColorCase{"off_by_1e6", {0.5F, 0.5F, 0.5F, 1}, {0.500001F, 0.5F, 0.5F, 1}, true, false},
        ColorCase{"off_by_1e4", {0.5F, 0.5F, 0.5F, 1}, {0.5001F, 0.5F, 0.5F, 1}, false, false},
        // just above the bound: 1.01e-5 squared is 1.02e-10
        ColorCase{"just_above_the_bound", {0, 0, 0, 1}, {0.0000101F, 0, 0, 1}, false, false},
        ColorCase{"just_below_the_bound", {0, 0, 0, 1}, {0.0000099F, 0, 0, 1}, true, false},
        ColorCase{"alpha_counts", {1, 0, 0, 1}, {1, 0, 0, 0.5F}, false, false},
        ColorCase{"nan_against_itself", {kNaN, 0, 0, 1}, {kNaN, 0, 0, 1}, false, true},
        ColorCase{"nan_against_number", {kNaN, 0, 0, 1}, {0, 0, 0, 1}, false, false},
        ColorCase{"nan_in_other_component", {kNaN, 0, 0, 1}, {0, kNaN, 0, 1}, false, false},
        ColorCase{"minus_zero", {-0.0F, 0, 0, 1}, {0.0F, 0, 0, 1}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TubeModelClone, SharesNothingWithTheOriginal) {
  TubeModel empty;
  empty.SetSegmentTargetCount(5);
  TubeModel emptyCopy = empty.Clone();
  EXPECT_EQ(emptyCopy.SegmentTargetCount(), 5);
  EXPECT_TRUE(emptyCopy.Segments().empty());
  EXPECT_NE(&emptyCopy.Segments(), &empty.Segments());

  TubeModel tube;
  tube.SetSegmentTargetCount(4);
  tube.Segments().emplace_back(Color(1, 0, 0, 1));
  tube.Segments().emplace_back(Color(0, 1, 0, 1));
  TubeModel copy = tube.Clone();

  copy.Segments()[0].SetColor(Color(0, 0, 1, 1));
  EXPECT_TRUE(ColorsIdentical(tube.Segments()[0].Color(), Color(1, 0, 0, 1)));

  // The other direction: removing a segment from the original leaves the copy with both of its
  // own.
  tube.Segments().pop_back();
  EXPECT_EQ(copy.Segments().size(), 2U);
}

TEST(LevelModel, StartsEmptyWithZeroCounts) {
  LevelModel level;
  EXPECT_EQ(level.TubeSegmentsCount(), 0);
  EXPECT_EQ(level.TargetTubes(), 0);
  EXPECT_TRUE(level.Tubes().empty());
  // Checked by the compiler, so making LevelModel copyable breaks the build here.
  static_assert(!std::is_copy_constructible_v<LevelModel>, "a level is copied only through its JSON");
}

}  // namespace
}  // namespace vials
