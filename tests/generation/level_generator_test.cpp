/*
 * Exercises the layout generator in pieces: its random helpers, the first filling of tubes, the
 * step that tops up one tube from others, and the finished result. The filling tests hand over
 * lists of pointers to TubeObj records they hold themselves, so a call changes those records in
 * place and the test reads the effect from them. Random is state shared by all of this: a test
 * that repeats a sequence of draws has to seed it again first.
 */
#include <algorithm>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "core/level_model.h"
#include "generation/level_generator.h"
#include "level_checks.h"
#include "platform/base/errors.h"
#include "platform/base/random.h"

namespace vials {
namespace {

using testing::Record;

const Color RED(1, 0, 0);
const Color BLUE(0, 0, 1);
const Color GREEN(0, 1, 0);

// Only red varies: for a count of 9 it runs 0, 1/9 up to 8/9. The colours are therefore distinct,
// and the tests below may tell them apart by red alone.
std::vector<Color> Palette(int count) {
  std::vector<Color> colors;
  for (int i = 0; i < count; ++i) colors.emplace_back(static_cast<float>(i) / static_cast<float>(count), 0.5F, 0.25F);
  return colors;
}

int Segments(const LevelGenerator::TubeList& tubes) {
  int total = 0;
  for (const TubeObj* tube : tubes) total += tube->currentLevel;
  return total;
}

// The last argument counts the tries so far. At 7 the generator returns no value, while 6 still
// deals 4 filled and 2 empty tubes.
TEST(LevelGenerator, GivesUpAboveSixTriesAndGeneratesAtSix) {
  LevelGenerator generator(Palette(9));
  Random::Seed(1);
  EXPECT_FALSE(generator.GenerateLevel(4, 2, 4, 2, 2, 7).has_value());
  const auto result = generator.GenerateLevel(4, 2, 4, 2, 2, 6);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->size(), 6U);
}

TEST(LevelGenerator, SameSeedSameLayout) {
  LevelGenerator generator(Palette(9));
  auto colorsOf = [&](std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<std::vector<float>> out;
    const auto level = generator.GenerateLevel(8, 2, 5, 2, 3, 0);
    for (const TubeObj& tube : *level) {
      out.emplace_back();
      for (const Color& c : tube.levels) out.back().push_back(c.r);
    }
    return out;
  };
  EXPECT_EQ(colorsOf(42), colorsOf(42));
  EXPECT_NE(colorsOf(42), colorsOf(43));
}

TEST(LevelGenerator, RefusesMoreColoursThanThePaletteHolds) {
  LevelGenerator generator(Palette(4));
  EXPECT_THROW(generator.GenerateLevel(5, 2, 4, 0, 0, 0), ArgumentOutOfRangeError);
  // Four colours do fit the palette here, so it is the capacity of 0 that has to be refused.
  EXPECT_THROW(generator.GenerateLevel(4, 2, 0, 0, 0, 0), ArgumentOutOfRangeError);
}

TEST(LevelGenerator, GetRandomIntIncludesBothEnds) {
  Random::Seed(5);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(LevelGenerator::GetRandomInt(0), 0);
    // The bound itself can be drawn, so 3 gives four values. With 200 draws from a fixed seed,
    // missing one of them by chance is out of the question.
    seen.insert(LevelGenerator::GetRandomInt(3));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(LevelGenerator, ShuffleOfOneElementDrawsNothing) {
  Random::Seed(9);
  // The first draw after seeding. A shuffle that drew anything would push the sequence on, and the
  // last check would see a later number instead.
  const int expected = Random::Below(1000);
  Random::Seed(9);
  std::vector<int> one{7};
  std::vector<int> none;
  LevelGenerator::Shuffle(one);
  LevelGenerator::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(Random::Below(1000), expected);
}

TEST(LevelGenerator, FillTubesSeedsDistinctPaletteColoursInFullRecords) {
  const std::vector<Color> palette = Palette(9);
  LevelGenerator generator(palette);
  Random::Seed(3);
  // The pool owns the records and the list holds plain pointers, so the pool must live as long as
  // the list is read.
  std::vector<std::unique_ptr<TubeObj>> pool;
  LevelGenerator::TubeList tubes;
  EXPECT_TRUE(generator.FillTubes(tubes, pool, 9, 5));
  ASSERT_EQ(tubes.size(), 9U);
  std::set<float> reds;
  for (std::size_t i = 0; i < tubes.size(); ++i) {
    EXPECT_EQ(tubes[i]->id, std::to_string(i + 1));
    EXPECT_EQ(tubes[i]->currentLevel, 5);
    EXPECT_FALSE(tubes[i]->IsLockForSpread());
    reds.insert(tubes[i]->levels[0].r);
  }
  EXPECT_EQ(reds.size(), 9U);
}

// [SECTION] FillToFullTube

class FillToFullTube : public ::testing::Test {
 protected:
  // Lists compare by address and order, so an expected list states which records are in it and in
  // what sequence, not what they hold.
  LevelGenerator::TubeList List(std::initializer_list<TubeObj*> tubes) { return tubes; }
  LevelGenerator m_generator{Palette(9)};
};

TEST_F(FillToFullTube, ARefillTakesOneSegmentThenTheRestFromAnotherFullTube) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    Random::Seed(seed);
    TubeObj a = Record(4, "1", {RED, RED, RED, RED});
    TubeObj b = Record(4, "2", {BLUE, BLUE, BLUE, BLUE});
    TubeObj target(4, "3");
    auto tubes = List({&a, &b});
    LevelGenerator::TubeList empty;
    // Twenty seeds let either source come first. One gives 1 segment and keeps 3, so the chunk of
    // 3 has to come from the other.
    EXPECT_TRUE(m_generator.FillToFullTube(tubes, target, empty, 4, {1, 3}, false));
    ASSERT_EQ(target.currentLevel, 4);
    // The tube that gave one segment holds 3, too few for the 3-chunk while the threshold is 4.
    EXPECT_FALSE(ColorsMatch(target.levels[0], target.levels[1]));
    EXPECT_TRUE(ColorsMatch(target.levels[1], target.levels[3]));
    // Of the 8 segments 4 moved, which leaves 3 in one source and 1 in the other. Neither ran dry,
    // so no record changes lists.
    EXPECT_EQ(Segments(tubes), 4);
    EXPECT_TRUE(empty.empty());
  }
}

TEST_F(FillToFullTube, ASourceGivingAllItHoldsMovesToTheEndOfTheEmptyList) {
  Random::Seed(2);
  TubeObj a = Record(4, "1", {RED, RED});
  TubeObj waiting(4, "9");
  TubeObj target(4, "3");
  auto tubes = List({&a});
  auto empty = List({&waiting});
  // The chunk of 2 is all the record holds, so its pointer leaves the source list and is appended
  // behind the one already waiting.
  m_generator.FillToFullTube(tubes, target, empty, 4, {2}, false);
  EXPECT_EQ(target.currentLevel, 2);
  EXPECT_TRUE(tubes.empty());
  EXPECT_EQ(empty, List({&waiting, &a}));
}

TEST_F(FillToFullTube, LockedSourcesGiveNothing) {
  Random::Seed(2);
  TubeObj locked = Record(4, "1", {RED, BLUE, RED, RED});
  ASSERT_TRUE(locked.IsLockForSpread());
  TubeObj target(4, "3");
  auto tubes = List({&locked});
  LevelGenerator::TubeList empty;
  // The result is true although nothing moved, so a caller can't read it as "the target is full".
  EXPECT_TRUE(m_generator.FillToFullTube(tubes, target, empty, 4, {1, 3}, false));
  EXPECT_EQ(target.currentLevel, 0);
  EXPECT_EQ(locked.currentLevel, 4);
}

TEST_F(FillToFullTube, TheFinalModeEndsShortWhenItsOneSourceRunsDry) {
  Random::Seed(2);
  TubeObj small = Record(4, "1", {RED});
  TubeObj other = Record(4, "2", {BLUE, BLUE});
  TubeObj target(4, "3");
  auto tubes = List({&small, &other});
  LevelGenerator::TubeList empty;
  EXPECT_TRUE(m_generator.FillToFullTube(tubes, target, empty, 4, {4}, true));
  // Threshold 2 admits `other` first: it gives both segments and runs dry.
  EXPECT_EQ(target.currentLevel, 2);
  // The final mode doesn't turn to a second source: the target stays at 2 of 4 while this record
  // keeps its segment.
  EXPECT_EQ(small.currentLevel, 1);
  EXPECT_EQ(empty, List({&other}));
}

TEST_F(FillToFullTube, TheFinalModeEndsWhenNoRecordCanGive) {
  TubeObj locked = Record(4, "1", {RED, BLUE, GREEN});
  TubeObj target = Record(4, "3", {GREEN});
  auto tubes = List({&locked, &target});
  LevelGenerator::TubeList empty;
  // Both modes must return here instead of searching on, even with no chunks at all.
  EXPECT_TRUE(m_generator.FillToFullTube(tubes, target, empty, 4, {}, true));
  EXPECT_TRUE(m_generator.FillToFullTube(tubes, target, empty, 4, {1, 2}, false));
  EXPECT_EQ(target.currentLevel, 1);
  EXPECT_EQ(locked.currentLevel, 3);
}

TEST_F(FillToFullTube, NeverDropsASegmentWhenTheChunksOverfillTheTarget) {
  Random::Seed(4);
  TubeObj a = Record(4, "1", {RED, RED, RED, RED});
  TubeObj target = Record(4, "3", {BLUE, BLUE, BLUE});
  auto tubes = List({&a});
  LevelGenerator::TubeList empty;
  m_generator.FillToFullTube(tubes, target, empty, 4, {1, 3}, false);
  // The target has room for 1 but the chunks add up to 4. The 3 + 4 segments must still total 7
  // afterwards, so what doesn't fit stays in the source.
  EXPECT_EQ(target.currentLevel + a.currentLevel, 7);
  EXPECT_EQ(target.currentLevel, 4);
}

// [SECTION] results

TEST(LevelGenerator, TheEmptyRecordsComeLast) {
  LevelGenerator generator(Palette(9));
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    Random::Seed(seed);
    const auto result = generator.GenerateLevel(6, 2, 4, 2, 3, 0);
    ASSERT_TRUE(result.has_value());
    // With 6 filled and 2 empty tubes, indices 0 to 5 hold 4 segments each and 6 and 7 hold none.
    // The level's shape check relies on this order.
    for (int i = 0; i < 6; ++i) ASSERT_EQ((*result)[static_cast<std::size_t>(i)].currentLevel, 4);
    for (int i = 6; i < 8; ++i) ASSERT_EQ((*result)[static_cast<std::size_t>(i)].currentLevel, 0);
  }
}

TEST(LevelGenerator, TheShapeCheckCatchesAShortTube) {
  const std::vector<Color> palette = Palette(9);
  LevelGenerator generator(palette);
  std::vector<TubeObj> tubes;
  tubes.push_back(Record(4, "1", {palette[0], palette[0], palette[1], palette[1]}));
  tubes.push_back(Record(4, "2", {palette[1], palette[1], palette[0], palette[0]}));
  tubes.push_back(Record(4, "3", {}));
  EXPECT_TRUE(generator.IsValidLevel(tubes, 2, 1, 4));
  // Moving one segment into the empty tube keeps each colour at 4 occurrences, so only the fill of
  // 4, 3 and 1 can fail the check.
  tubes[1].PopColor();
  tubes[2].PushColor(palette[0]);
  EXPECT_FALSE(generator.IsValidLevel(tubes, 2, 1, 4));
  // The fills are back to 4, 4 and 0, which leaves the colours as the only reason to refuse.
  tubes[2].PopColor();
  tubes[1].PushColor(Color(0.3F, 0.3F, 0.3F));
  EXPECT_FALSE(generator.IsValidLevel(tubes, 2, 1, 4));  // not a palette colour
}

}  // namespace
}  // namespace vials
