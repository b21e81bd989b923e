/*
 * Runs the program at the extremes of the level number, once through `generate` and once through a
 * stored preference. The parameterised test feeds each number to `generate` and checks either a
 * refusal or the colour counts of the one level printed. The last test writes a number below one
 * into a preference file, then starts a scripted run on that file and reads the level from its
 * first progression line.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/run_vials.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials::test {
namespace {

struct RangeCase {
  const char* number;
  bool playable;  // else the row gives no colour: exit status 2
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as raw bytes.
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.number; }
};

class GenerateAtTheEdges : public ::testing::TestWithParam<RangeCase> {};

// Each answers at once: a valid level whose colours each fill one tube, or a clear refusal.
TEST_P(GenerateAtTheEdges, GivesAValidLevelOrRefusesInOneLine) {
  const RunResult result = RunVials(std::string("generate ") + GetParam().number + " --seed 4 2>/dev/null");
  if (!GetParam().playable) {
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.lines.empty());
    return;
  }
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.json.size(), 1U);
  const auto& level = result.json[0];
  const int capacity = level["m_tubeSegmentsCount"];
  const int target = level["m_targetTubes"];
  // With a target of 0, two empty tubes and no colours would pass every check below.
  ASSERT_GE(target, 1);
  std::map<std::string, int> counts;
  int empty = 0;
  for (const auto& tube : level["m_tubes"]) {
    if (tube["m_segments"].empty()) ++empty;
    EXPECT_LE(tube["m_segments"].size(), static_cast<std::size_t>(capacity));
    // The serialised colour is the key, so segments count together only when their whole colour
    // value matches.
    for (const auto& segment : tube["m_segments"]) ++counts[segment["m_color"].dump()];
  }
  EXPECT_EQ(empty, 2);
  EXPECT_EQ(static_cast<int>(counts.size()), target);
  for (const auto& [color, count] : counts) EXPECT_EQ(count, capacity) << color;
}

// -33 and -34 sit on either side of the limit; the two largest magnitudes are the ends of a 32-bit
// int.
INSTANTIATE_TEST_SUITE_P(Numbers, GenerateAtTheEdges,
                         ::testing::Values(RangeCase{"-16", true}, RangeCase{"-20", true}, RangeCase{"-24", true},
                                           RangeCase{"-25", true}, RangeCase{"-30", true}, RangeCase{"-33", true},
                                           RangeCase{"-34", false}, RangeCase{"-1000", false},
                                           RangeCase{"-2147483648", false}, RangeCase{"2147483647", true}),
                         [](const auto& info) {
                           std::string name = info.param.number;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so -16 becomes m16.
                           for (char& c : name) c = c == '-' ? 'm' : c;
                           return name;
                         });

TEST(StoredLevelNumber, BelowOneStartsTheGameAtLevelOne) {
  const std::string dir = TempDir("prefs");
  const std::string path = dir + "/prefs.sqlite3";
  {
    std::string problem;
    auto store = SqlitePreferenceStore::Open(path, problem);
    ASSERT_TRUE(store) << problem;
    // `generate` accepts -30 above, so level 1 here comes from how the game reads its stored
    // number. The block ends the store's scope before the game opens the same file.
    store->SetInt("LevelNumber", -30);
  }
  const RunResult result = RunVials("script - --seed 2 --prefs " + path, "frames 2\n");
  ASSERT_EQ(result.status, 0);
  const auto starts = OfKind(result, "progression");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0]["name"], "level_1");
}

}  // namespace
}  // namespace vials::test
