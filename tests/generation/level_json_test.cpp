/*
 * Pins the text form of a level: what the writer puts out, what the readers take, and the message
 * with which they refuse the rest. Levels built in memory are written and read back to show that
 * counts and colours survive, while hand-made text goes to the readers alone. Bad text falls into
 * two groups. The parameter table must be refused by ReadLevelJson; the playability cases pass it
 * and are refused by ReadPlayableLevelJson, so a new rule has to be placed in the right group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "generation/level_json.h"

namespace vials {
namespace {

// The three filled tubes hold 1, 2 and 3 segments with capacities 4, 5 and 6, and an empty one
// follows. The differing counts make a swapped or dropped value show up. Such a level isn't
// playable, which the plain reader doesn't mind.
LevelModel SampleLevel() {
  LevelModel level;
  level.SetTubeSegmentsCount(4);
  level.SetTargetTubes(2);
  // Values that a writer with too few digits would change: 0.99999994F, for instance, is the
  // largest float below 1 and would turn into 1.
  const Color awkward[] = {{0.1F, 0.2F, 0.3F, 1}, {1.0F / 3.0F, 0.7F, 1e-7F, 0.5F}, {0, 0.99999994F, 0.123456789F, 1}};
  for (int t = 0; t < 3; ++t) {
    TubeModel tube;
    tube.SetSegmentTargetCount(4 + t);
    // Rotates the colours so that tubes start differently: tube 2 gets entries 2, 0 and 1.
    for (int s = 0; s <= t; ++s) tube.Segments().emplace_back(awkward[(t + s) % 3]);
    level.Tubes().push_back(std::move(tube));
  }
  TubeModel empty;
  empty.SetSegmentTargetCount(4);
  level.Tubes().push_back(std::move(empty));
  return level;
}

TEST(LevelJson, RoundTripKeepsEveryCountAndIdenticalColours) {
  const LevelModel level = SampleLevel();
  const LevelModel back = ReadLevelJson(WriteLevelJson(level));
  EXPECT_EQ(back.TubeSegmentsCount(), 4);
  EXPECT_EQ(back.TargetTubes(), 2);
  ASSERT_EQ(back.Tubes().size(), level.Tubes().size());
  for (std::size_t t = 0; t < level.Tubes().size(); ++t) {
    const TubeModel& a = level.Tubes()[t];
    const TubeModel& b = back.Tubes()[t];
    EXPECT_EQ(a.SegmentTargetCount(), b.SegmentTargetCount());
    ASSERT_EQ(a.Segments().size(), b.Segments().size());
    for (std::size_t s = 0; s < a.Segments().size(); ++s) {
      EXPECT_TRUE(ColorsIdentical(a.Segments()[s].Color(), b.Segments()[s].Color())) << t << "/" << s;
    }
  }
}

TEST(LevelJson, IsCompactWithKeysInFieldOrder) {
  LevelModel level;
  level.SetTubeSegmentsCount(4);
  level.SetTargetTubes(1);
  TubeModel tube;
  tube.SetSegmentTargetCount(4);
  tube.Segments().emplace_back(Color(1, 0.5F, 0.25F, 1));
  level.Tubes().push_back(std::move(tube));
  TubeModel empty;
  empty.SetSegmentTargetCount(4);
  level.Tubes().push_back(std::move(empty));
  // Comparing the whole text fixes the key order, the lack of spaces and the number format at
  // once. The colour parts 1, 0.5 and 0.25 are exact in binary, so no rounding digits get in the
  // way.
  EXPECT_EQ(WriteLevelJson(level),
            "{\"m_tubeSegmentsCount\":4,\"m_targetTubes\":1,\"m_tubes\":["
            "{\"m_segmentTargetCount\":4,\"m_segments\":[{\"m_color\":{\"r\":1,\"g\":0.5,\"b\":0.25,\"a\":1}}]},"
            "{\"m_segmentTargetCount\":4,\"m_segments\":[]}]}");
}

TEST(LevelJson, EveryFloatReadsBackToTheSameSinglePrecisionValue) {
  // A sweep across the unit interval, including the awkward neighbours of round decimals.
  for (std::uint32_t bits = 0x33800000U; bits <= 0x3F800000U; bits += 0x3F1FU) {
    // Positive floats sort like their bit patterns, so the loop climbs from 2^-24 to just below 1
    // in about 12,460 values. The step is odd, which keeps the lowest mantissa bits changing.
    // Copying the bytes turns the pattern into a float without breaking the aliasing rules.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    LevelModel level;
    TubeModel tube;
    tube.Segments().emplace_back(Color(value, value, value, value));
    level.Tubes().push_back(std::move(tube));
    const LevelModel back = ReadLevelJson(WriteLevelJson(level));
    ASSERT_EQ(back.Tubes()[0].Segments()[0].Color().r, value) << bits;
  }
}

// The extra keys sit in the level, in a tube and in a colour, with a number, a text and an array
// as values.
TEST(LevelJson, UnknownKeysAreIgnored) {
  const LevelModel level = ReadLevelJson(
      R"({"version":3,"m_tubeSegmentsCount":4,"m_targetTubes":1,"m_tubes":[{"m_segmentTargetCount":4,)"
      R"("note":"x","m_segments":[{"m_color":{"r":1,"g":0,"b":0,"a":1,"extra":[1,2]}}]}]})");
  EXPECT_EQ(level.Tubes().size(), 1U);
}

// One text that must be refused. In the parameter table the name becomes part of the test's name,
// so it may hold only letters, digits and underscores; the local list further down can use plain
// phrases.
struct BadText {
  const char* name;
  std::string text;
  const char* expected;  // a part of the message saying what and where
  // Found by the test library when it prints a parameter. Without it a failure would dump the raw
  // bytes of the struct.
  friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }
};

// Puts the separator between the pieces only, since a trailing comma would itself be invalid JSON
// and hide the fault under test.
std::string Repeat(const std::string& piece, int count, const std::string& separator) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? separator : "") + piece;
  return out;
}

// A valid segment and a valid empty tube. Cases are built from these so that the one thing they
// change is what gets refused.
const std::string kSegment = R"({"m_color":{"r":1,"g":0,"b":0,"a":1}})";
const std::string kTube = R"({"m_segmentTargetCount":4,"m_segments":[]})";

// `tubes` is the bare content of the array, so Level("3") gives a tube list holding the number 3.
// Passing `head` replaces both counts together.
std::string Level(const std::string& tubes, const std::string& head = R"("m_tubeSegmentsCount":4,"m_targetTubes":1)") {
  return "{" + head + R"(,"m_tubes":[)" + tubes + "]}";
}

class LevelJsonBadInput : public ::testing::TestWithParam<BadText> {};

TEST_P(LevelJsonBadInput, IsRejectedWithAMessageSayingWhatAndWhere) {
  try {
    // Only LevelJsonError is caught, so an exception of another type escaping the reader fails the
    // test too.
    ReadLevelJson(GetParam().text);
    FAIL() << "accepted";
  } catch (const LevelJsonError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().expected), std::string::npos) << error.what();
  }
}

// Some cases depend on their exact size. 4294967300 is 2^32 + 4, which cut to 32 bits would pass
// as a capacity of 4. The 23-digit number exceeds 64 bits as well and is reported as no integer,
// not as one that doesn't fit. 1e39 is above the largest float, about 3.4e38. The last text is
// 2,097,152 spaces: its message shows that the length is checked before parsing, which would
// otherwise call it invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelJsonBadInput,
    ::testing::Values(
        BadText{"empty", "", "not valid JSON"},
        BadText{"truncated", R"({"m_tubeSegmentsCount":4,"m_targ)", "not valid JSON"},
        BadText{"trailing_garbage", Level(kTube) + "x", "not valid JSON"},
        BadText{"not_an_object", "[1,2,3]", "the level must be an object"},
        BadText{"missing_capacity", R"({"m_targetTubes":1,"m_tubes":[]})", "missing key \"m_tubeSegmentsCount\""},
        BadText{"missing_tubes", R"({"m_tubeSegmentsCount":4,"m_targetTubes":1})", "missing key \"m_tubes\""},
        BadText{"capacity_as_text", Level(kTube, R"("m_tubeSegmentsCount":"4","m_targetTubes":1)"),
                "level.m_tubeSegmentsCount must be an integer"},
        BadText{"capacity_as_float", Level(kTube, R"("m_tubeSegmentsCount":4.5,"m_targetTubes":1)"),
                "must be an integer"},
        BadText{"negative_capacity", Level(kTube, R"("m_tubeSegmentsCount":-1,"m_targetTubes":1)"),
                "level.m_tubeSegmentsCount is -1"},
        BadText{"capacity_beyond_32_bits",
                Level(kTube, R"("m_tubeSegmentsCount":4294967300,"m_targetTubes":1)"), "does not fit"},
        BadText{"huge_negative", Level(kTube, R"("m_tubeSegmentsCount":-9999999999999,"m_targetTubes":1)"),
                "does not fit"},
        BadText{"beyond_64_bits", Level(kTube, R"("m_tubeSegmentsCount":99999999999999999999999,"m_targetTubes":1)"),
                "must be an integer"},
        BadText{"tubes_not_array", R"({"m_tubeSegmentsCount":4,"m_targetTubes":1,"m_tubes":{}})",
                "level.m_tubes must be an array"},
        BadText{"tube_not_object", Level("3"), "m_tubes[0] must be an object"},
        BadText{"tube_negative_capacity", Level(kTube + R"(,{"m_segmentTargetCount":-4,"m_segments":[]})"),
                "m_tubes[1].m_segmentTargetCount is -4"},
        BadText{"segment_without_colour", Level(R"({"m_segmentTargetCount":4,"m_segments":[{}]})"),
                "missing key \"m_color\" in m_tubes[0].m_segments[0]"},
        BadText{"colour_component_missing",
                Level(R"({"m_segmentTargetCount":4,"m_segments":[{"m_color":{"r":1,"g":0,"b":0}}]})"),
                "missing key \"a\" in m_tubes[0].m_segments[0].m_color"},
        BadText{"colour_component_text",
                Level(R"({"m_segmentTargetCount":4,"m_segments":[{"m_color":{"r":"red","g":0,"b":0,"a":1}}]})"),
                "m_color.r must be a number"},
        BadText{"colour_out_of_range",
                Level(R"({"m_segmentTargetCount":4,"m_segments":[{"m_color":{"r":1,"g":2.5,"b":0,"a":1}}]})"),
                "m_color.g must be between 0 and 1"},
        BadText{"number_overflow",
                Level(R"({"m_segmentTargetCount":4,"m_segments":[{"m_color":{"r":1e39,"g":0,"b":0,"a":1}}]})"),
                "not valid JSON: number overflow"},
        BadText{"absurd_tube_count", Level(Repeat(kTube, 1000, ",")), "more than 64"},
        BadText{"absurd_segment_count",
                Level(R"({"m_segmentTargetCount":4,"m_segments":[)" + Repeat(kSegment, 500, ",") + "]}"),
                "m_tubes[0].m_segments holds 500 entries"},
        BadText{"deep_nesting", std::string(100000, '[') + std::string(100000, ']'), "the level must be an object"},
        BadText{"too_long", std::string(2 << 20, ' '), "longer than the limit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Well-formed text that no one could play: rejected where a level is to be played, with the tube
// named; the plain reader still takes it (a layout read back for inspection).
TEST(LevelJson, APlayableLevelNeedsTubesWithinTheirCapacityAndAWinnableTarget) {
  const std::string full = R"({"m_segmentTargetCount":4,"m_segments":[)" + Repeat(kSegment, 4, ",") + "]}";
  const std::string overfull = R"({"m_segmentTargetCount":4,"m_segments":[)" + Repeat(kSegment, 5, ",") + "]}";
  // Holds a single segment, so its capacity of 6 in a level of 4 is the only thing wrong with it.
  const std::string wide = R"({"m_segmentTargetCount":6,"m_segments":[)" + kSegment + "]}";
  const BadText cases[] = {
      {"more segments than the tube holds", Level(kTube + "," + overfull),
       "m_tubes[1] holds 5 segments, more than its m_segmentTargetCount of 4"},
      {"a tube wider than the level's slots", Level(wide),
       "m_tubes[0].m_segmentTargetCount is 6, more than the level's m_tubeSegmentsCount of 4"},
      {"no tube", Level(""), "level.m_tubes holds no tube"},
      {"a target of 0", Level(full, R"("m_tubeSegmentsCount":4,"m_targetTubes":0)"), "level.m_targetTubes is 0"},
      {"a target above the tube count", Level(full + "," + kTube, R"("m_tubeSegmentsCount":4,"m_targetTubes":3)"),
       "level.m_targetTubes is 3, more than its 2 tubes"},
  };
  for (const BadText& c : cases) {
    // The plain reader must take each text; otherwise the refusal below would say nothing about
    // the playability rules.
    EXPECT_NO_THROW(ReadLevelJson(c.text)) << c.name;
    try {
      ReadPlayableLevelJson(c.text);
      // Unlike FAIL, this doesn't leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const LevelJsonError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << c.name << ": " << error.what();
    }
  }
  // The counterpart built from the same pieces, to show that the stricter reader doesn't simply
  // refuse everything.
  EXPECT_EQ(ReadPlayableLevelJson(Level(full + "," + kTube)).Tubes().size(), 2U) << "a sound level passes";
}

}  // namespace
}  // namespace vials
