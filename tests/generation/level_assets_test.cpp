// The shipped palette and tutorial levels.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/tube_controller.h"
#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

// Counts how often the rules raise TubesFilled, so a test can tell that a win came at the right
// move and came once.
struct WinCounter {
  void OnFilled() { ++wins; }
  int wins = 0;
};

// Plays the shipped levels through the real rules without any view. The palette and tutorials are
// loaded from the source assets into the model, the rules work on that model, and wins reach the
// counter through the subscription. Preferences are held in memory, so generating a level leaves
// the user's own store alone.
class ShippedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    m_model.SetColors(LevelAssets::LoadPalette());
    m_model.SetTutorials(LevelAssets::LoadTutorials());
    m_rules.SetModelController(&m_model);
    m_rules.TubesFilled.Subscribe<&WinCounter::OnFilled>(&m_counter);
  }

  // Tries one move between tubes given by index and returns false, with the level untouched by
  // MoveSegment, when the rules refuse it. The win check is called by hand after the move, as the
  // counter depends on it. Indexes are not range checked, so callers must name tubes the level
  // has.
  bool Move(int from, int to) {
    auto& tubes = m_model.Level().Tubes();
    TubeModel* source = &tubes[static_cast<std::size_t>(from)];
    TubeModel* target = &tubes[static_cast<std::size_t>(to)];
    if (!m_rules.CanMoveSegment(source, target)) return false;
    m_rules.MoveSegment(source, target);
    m_rules.CheckAllTubesFilled();
    return true;
  }

  ScopedMemoryPreferences m_prefs;
  ModelController m_model;
  TubeController m_rules;
  WinCounter m_counter;
};

TEST_F(ShippedLevels, ThePaletteHoldsNineDistinctColours) {
  EXPECT_GE(m_model.Colors().size(), 9U);
}

TEST_F(ShippedLevels, TutorialColoursArePaletteColoursAndTheTextsAreInTheirWrittenForm) {
  for (const std::string& text : m_model.Tutorials()) {
    const LevelModel level = ReadLevelJson(text);
    // Files may end in line breaks that the writer does not produce, so these are cut before the
    // texts are compared; any other difference in spacing or order fails.
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    EXPECT_EQ(WriteLevelJson(level), trimmed);
    for (const TubeModel& tube : level.Tubes()) {
      for (const TubeSegmentModel& segment : tube.Segments()) {
        bool inPalette = false;
        for (const Color& color : m_model.Colors()) inPalette = inPalette || ColorsIdentical(color, segment.Color());
        EXPECT_TRUE(inPalette);
      }
    }
  }
}

TEST_F(ShippedLevels, LevelOneIsWonByMovingFromTheFirstTubeOntoTheLast) {
  m_model.Generate(1);
  const int last = static_cast<int>(m_model.Level().Tubes().size()) - 1;
  // With a single tube, last would be 0 and the move would go from a tube onto itself.
  ASSERT_GE(last, 1);
  EXPECT_EQ(m_counter.wins, 0);
  ASSERT_TRUE(Move(0, last));
  EXPECT_EQ(m_counter.wins, 1);
}

TEST_F(ShippedLevels, LevelTwoTakesASegmentOnlyOntoItsOwnColour) {
  m_model.Generate(2);
  // The first tube's top goes onto the tube of its colour, not onto the other one.
  EXPECT_FALSE(Move(0, 2));
  ASSERT_TRUE(Move(0, 1));
  // Order matters here: the win needs 0 to 1 first and then 2 to 0. The refused moves in between
  // change nothing, and the count stays at 0 until the final move.
  EXPECT_FALSE(Move(2, 1));
  EXPECT_EQ(m_counter.wins, 0);
  ASSERT_TRUE(Move(2, 0));
  EXPECT_EQ(m_counter.wins, 1);
}

TEST(LevelAssets, ABadPaletteIsReportedWithItsFileName) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vials-palette-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // One bad palette for each kind of fault: too few colours, a repeated colour, and a value that
  // is not a hex colour. The fourth name in the loop, missing.json, is deliberately never written.
  std::ofstream(dir / "short.json") << R"({"colors":[{"name":"a","hex":"#102030"}]})";
  std::ofstream(dir / "twice.json") << R"({"colors":[{"hex":"#102030"},{"hex":"#102030"}]})";
  std::ofstream(dir / "bad.json") << R"({"colors":[{"hex":"red"}]})";
  Resources::SetRoot(dir);
  for (const char* name : {"short.json", "twice.json", "bad.json", "missing.json"}) {
    try {
      LevelAssets::LoadPalette(name);
      // Reached only when the load did not throw, so an accepted palette counts as a failure.
      ADD_FAILURE() << name;
    } catch (const ResourceError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
  // The resource root is shared by the whole process, so it is put back before the folder goes;
  // later tests would otherwise look in a deleted one.
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  std::filesystem::remove_all(dir);
}

// Tutorials are read from level 1 up to the highest file, and at least levels 1 and 2: a gap or
// a broken file is an error naming it, never a silently shorter list.
TEST(LevelAssets, AMissingOrBrokenTutorialIsReportedWithItsFileName) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  // Read while the root still points at the source assets, because the cases below move it to a
  // scratch folder.
  const std::string good = Resources::ReadText("levels/level_1.json");
  // One tube with room for one segment but holding two: valid JSON that cannot be a level, unlike
  // the "{" case, which does not parse at all.
  const std::string overfull =
      R"({"m_tubeSegmentsCount":1,"m_targetTubes":1,"m_tubes":[{"m_segmentTargetCount":1,"m_segments":[)"
      R"({"m_color":{"r":1,"g":0,"b":0,"a":1}},{"m_color":{"r":1,"g":0,"b":0,"a":1}}]}]})";
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> files;  // level number, text
    std::vector<std::string> expected;               // parts of the message
  } cases[] = {
      {"no tutorial at all", {}, {"levels/level_1.json", "not found"}},
      {"level 1 missing", {{2, good}}, {"levels/level_1.json", "not found"}},
      {"level 2 missing", {{1, good}}, {"levels/level_2.json", "not found"}},
      {"a gap before the last", {{1, good}, {2, good}, {4, good}}, {"levels/level_3.json", "not found"}},
      {"an unplayable one", {{1, good}, {2, overfull}}, {"levels/level_2.json", "m_tubes[0] holds 2 segments"}},
      {"an unreadable one", {{1, good}, {2, "{"}}, {"levels/level_2.json", "not valid JSON"}},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("vials-tutorials-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    // Emptied before each case, or level files from the case before would fill the gaps this one
    // is about.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    for (const auto& [number, text] : c.files) std::ofstream(dir / LevelAssets::TutorialName(number)) << text;
    Resources::SetRoot(dir);
    try {
      LevelAssets::LoadTutorials();
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ResourceError& error) {
      // Every part must appear in the message: the file at fault and the reason. For levels 1, 2
      // and 4 that file is level_3.json, the missing one, not the highest.
      for (const std::string& part : c.expected) {
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << c.name << ": " << error.what();
      }
    }
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
  }
  // The accepted case: levels 1 to 3 without a gap. Files left by the last case are overwritten,
  // so its broken level 2 does not matter.
  std::filesystem::create_directories(dir / "levels");
  for (int number : {1, 2, 3}) std::ofstream(dir / LevelAssets::TutorialName(number)) << good;
  Resources::SetRoot(dir);
  EXPECT_EQ(LevelAssets::LoadTutorials().size(), 3U) << "every file up to the highest";
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vials
