/*
 * Checks the controller that makes, saves and restores the current level, using the palette and
 * tutorials from the assets and preferences kept in memory. The fixture collects warnings through
 * a log sink and seeds Random, so each of its tests starts from the same draws. Layouts are
 * compared as level JSON, which covers all tubes and colours in one string and matches the form
 * saved under "CurrentLevel". Later tests replace the layout check to force new deals, and the
 * last drives a reward service without the fixture.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "generation/app_settings.h"
#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "level_checks.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/services/preferences.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"
#include "solver/solver.h"

namespace vials {
namespace {

// Counts into an int owned by the test, because the service itself is handed over to the
// controller. That int has to outlive the controller.
class CountingRewardService : public RewardService {
 public:
  explicit CountingRewardService(int* calls) : m_calls(calls) {}
  void ProcessPendingEvents() override { ++*m_calls; }

 private:
  int* m_calls;
};

// The scene calls Update; the test stands in for it.
class FrameModelController : public ModelController {
 public:
  using ModelController::ModelController;
  using ModelController::Update;
};

class ModelControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    m_controller.SetColors(LevelAssets::LoadPalette());
    m_controller.SetTutorials(LevelAssets::LoadTutorials());
    // The sink captures the fixture, so it must be taken out again before the fixture is
    // destroyed; the previous one is kept for that.
    m_previousSink = Log::SetSink([this](LogLevel level, const std::string& message) {
      if (level == LogLevel::Warning) m_warnings.push_back(message);
    });
    Random::Seed(11);
  }
  void TearDown() override { Log::SetSink(std::move(m_previousSink)); }

  std::string Saved() { return Preferences::Current().GetString("CurrentLevel"); }

  // Declared before the controller, so it is constructed first and destroyed last. Keep this
  // order, so that the preferences are in place for the controller's whole life.
  ScopedMemoryPreferences m_prefs;
  ModelController m_controller;
  std::vector<std::string> m_warnings;
  Log::Sink m_previousSink;
};

TEST_F(ModelControllerTest, TutorialsComeFromTheListInOrderAndLevelThreeIsGenerated) {
  ASSERT_EQ(m_controller.Tutorials().size(), 2U);
  m_controller.Generate(1);
  // The tutorial goes through the reader and writer first, so differences in spacing between the
  // asset and the writer's text don't count.
  EXPECT_EQ(WriteLevelJson(m_controller.Level()), WriteLevelJson(ReadLevelJson(m_controller.Tutorials()[0])));
  m_controller.Generate(2);
  EXPECT_EQ(WriteLevelJson(m_controller.Level()), WriteLevelJson(ReadLevelJson(m_controller.Tutorials()[1])));
  EXPECT_FALSE(Preferences::Current().Has("CurrentLevel"));

  m_controller.Generate(3);
  // The parameters of level 3, written out: capacity 4, 4 filled and 2 empty tubes.
  EXPECT_EQ(testing::ShapeProblem(m_controller.Level(), {4, 4, 2, 2, 2}, m_controller.Colors()), "");
  EXPECT_EQ(Saved(), WriteLevelJson(m_controller.Level()));
}

TEST_F(ModelControllerTest, ReloadRestoresTheStartingLayoutAfterMovesAndAnAddedTube) {
  m_controller.Generate(40);
  const std::string start = WriteLevelJson(m_controller.Level());
  auto& tubes = m_controller.Level().Tubes();
  // Edits the live model directly, copying the top segment across before removing it. Nothing here
  // saves, so the stored text is still the starting layout.
  tubes.back().Segments().push_back(tubes.front().Segments().back());
  tubes.front().Segments().pop_back();
  m_controller.AddEmptyTube();
  ASSERT_NE(WriteLevelJson(m_controller.Level()), start);

  m_controller.Reload(40);
  EXPECT_EQ(WriteLevelJson(m_controller.Level()), start);
  EXPECT_EQ(Saved(), start);
}

TEST_F(ModelControllerTest, GeneratingATutorialLeavesTheSavedLevelAlone) {
  m_controller.Generate(12);
  const std::string saved = Saved();
  m_controller.Generate(1);
  m_controller.Reload(2);
  EXPECT_EQ(Saved(), saved);
  // The live model is a tutorial by now, so level 12 can only come back from the saved text.
  m_controller.Reload(12);
  EXPECT_EQ(WriteLevelJson(m_controller.Level()), saved);
}

TEST_F(ModelControllerTest, AddEmptyTubeAppendsATubeOfTheLevelsCapacity) {
  m_controller.Generate(6);  // capacity 5
  ASSERT_EQ(m_controller.Level().TubeSegmentsCount(), 5);
  const std::size_t before = m_controller.Level().Tubes().size();
  const std::string saved = Saved();
  m_controller.AddEmptyTube();
  ASSERT_EQ(m_controller.Level().Tubes().size(), before + 1);
  EXPECT_EQ(m_controller.Level().Tubes().back().SegmentTargetCount(), 5);
  EXPECT_TRUE(m_controller.Level().Tubes().back().Segments().empty());
  // The added tube isn't written to the preferences, which is why a reload drops it.
  EXPECT_EQ(Saved(), saved);
}

TEST_F(ModelControllerTest, LevelZeroAndNegativeNumbersAreGenerated) {
  for (int n : {0, -1, -7, -25, -33}) {
    m_controller.Generate(n);
    // The parameters can be worked out again here because numbers below 111 draw nothing from
    // Random.
    EXPECT_EQ(testing::ShapeProblem(m_controller.Level(), GenerateLevelParams(n), m_controller.Colors()), "")
        << "level " << n;
    EXPECT_EQ(Saved(), WriteLevelJson(m_controller.Level()));
  }
  m_controller.Generate(0);
  EXPECT_EQ(m_controller.Level().TubeSegmentsCount(), 4);
  EXPECT_EQ(m_controller.Level().TargetTubes(), 4);
  EXPECT_EQ(m_controller.Level().Tubes().size(), 6U);
}

TEST_F(ModelControllerTest, ANumberWithoutColoursIsOutOfRangeAndNamesTheNumber) {
  for (int n : {-34, -1000}) {
    try {
      m_controller.Generate(n);
      FAIL() << n;
    } catch (const ArgumentOutOfRangeError& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(n)), std::string::npos);
    }
  }
}

TEST_F(ModelControllerTest, ReloadWithoutAReadableSavedLevelGeneratesSavesAndWarnsOnce) {
  // unreadable, then well-formed but unplayable: a tube over its capacity, no tube, no target
  for (const char* saved :
       {"", "{\"m_tubes\":", "[1,2,3]",
        R"({"m_tubeSegmentsCount":1,"m_targetTubes":1,"m_tubes":[{"m_segmentTargetCount":1,"m_segments":[)"
        R"({"m_color":{"r":1,"g":0,"b":0,"a":1}},{"m_color":{"r":1,"g":0,"b":0,"a":1}}]}]})",
        R"({"m_tubeSegmentsCount":4,"m_targetTubes":1,"m_tubes":[]})",
        R"({"m_tubeSegmentsCount":4,"m_targetTubes":0,"m_tubes":[{"m_segmentTargetCount":4,"m_segments":[]}]})"}) {
    // Emptied for each text, so the count below belongs to one reload.
    m_warnings.clear();
    if (*saved == '\0') {
      // Covers the case of no saved level at all: the key is removed instead of being stored
      // without content.
      Preferences::Current().Delete("CurrentLevel");
    } else {
      Preferences::Current().SetString("CurrentLevel", saved);
    }
    m_controller.Reload(30);
    EXPECT_EQ(testing::ShapeProblem(m_controller.Level(), GenerateLevelParams(30), m_controller.Colors()), "");
    // The fresh level has replaced the bad text, so the next reload finds something it can read.
    EXPECT_EQ(Saved(), WriteLevelJson(m_controller.Level()));
    ASSERT_EQ(m_warnings.size(), 1U) << saved;
    EXPECT_NE(m_warnings[0].find("level 30"), std::string::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find("\"CurrentLevel\""), std::string::npos) << m_warnings[0];
  }
}

TEST_F(ModelControllerTest, SetupCopiesRecordsAndRefusesAbsentOnes) {
  const Color red(1, 0, 0);
  std::vector<TubeObj> records{testing::Record(3, "1", {red, red}), testing::Record(3, "2", {})};
  LevelModel model;
  LevelModelExtensions::Setup(model, &records, 1, 3);
  EXPECT_EQ(model.TubeSegmentsCount(), 3);
  EXPECT_EQ(model.TargetTubes(), 1);
  ASSERT_EQ(model.Tubes().size(), 2U);
  EXPECT_EQ(model.Tubes()[0].Segments().size(), 2U);
  // An empty record still passes on its capacity.
  EXPECT_EQ(model.Tubes()[1].SegmentTargetCount(), 3);

  try {
    LevelModelExtensions::Setup(model, nullptr, 1, 3);
    FAIL();
  } catch (const ArgumentNullError& error) {
    // The two Setup functions differ by one letter in the parameter they name: the list here, the
    // single record below.
    EXPECT_EQ(error.ParamName(), "tubeObjects");
  }
  TubeModel tube;
  try {
    TubeModelExtensions::Setup(tube, nullptr);
    FAIL();
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "tubeObject");
  }
}

// Three levels in a row from one seed, as level JSON.
std::vector<std::string> ThreeLevels(ModelController& controller, int n) {
  // Seeded once for all three, so the second and third level also show whether making the first
  // one used up a different number of draws.
  Random::Seed(5);
  std::vector<std::string> levels;
  for (int i = 0; i < 3; ++i) levels.push_back(WriteLevelJson(controller.GenerateModel(n)));
  return levels;
}

TEST_F(ModelControllerTest, ARefusedLayoutIsDealtAgainAndOnlyThatLevelChanges) {
  // Accepting everything yields the layouts as first dealt, the baseline for the rest of the test.
  m_controller.SetLayoutCheck([](const LevelModel&) { return true; });
  const std::vector<std::string> unproven = ThreeLevels(m_controller, 110);

  // The first layout is taken for unsolvable: the generator deals again at its next try.
  int checks = 0;
  std::vector<std::string> seen;
  // Refuses the first layout only. Three levels then take four checks: two for the first level and
  // one for each of the others.
  m_controller.SetLayoutCheck([&](const LevelModel& level) {
    seen.push_back(WriteLevelJson(level));
    return ++checks != 1;
  });
  // The counter runs on over the generator's life, so only the difference belongs to this run.
  const std::int64_t refusedBefore = m_controller.Generator().Refused();
  const std::vector<std::string> proven = ThreeLevels(m_controller, 110);
  EXPECT_EQ(m_controller.Generator().Refused() - refusedBefore, 1);
  ASSERT_EQ(seen.size(), 4U);
  EXPECT_EQ(seen[0], unproven[0]) << "the refused layout is the one dealt without the proof";
  EXPECT_EQ(seen[1], proven[0]);
  EXPECT_NE(proven[0], unproven[0]);
  EXPECT_EQ(testing::ShapeProblem(ReadLevelJson(proven[0]), GenerateLevelParams(110), m_controller.Colors()), "");
  // the levels after it are dealt as they would have been
  EXPECT_EQ(proven[1], unproven[1]);
  // Holds only if dealing again leaves the shared sequence where a first-time success would have
  // left it.
  EXPECT_EQ(proven[2], unproven[2]);

  // and the deal again is the same for the same seed
  checks = 0;
  // With the counter back at 0 the check refuses the first layout again, so the same path is
  // repeated.
  EXPECT_EQ(ThreeLevels(m_controller, 110), proven);
}

TEST_F(ModelControllerTest, WhenEveryDealIsRefusedThePlainLayoutComesOutAndIsSolvable) {
  // No deal can pass, which forces the fallback layout for each number.
  m_controller.SetLayoutCheck([](const LevelModel&) { return false; });
  Solver solver;
  for (int n : {3, 9, 11, 20, 35, 57, 75, 84, 110, 113}) {
    const LevelModel level = m_controller.GenerateModel(n);
    const LevelParams p = GenerateLevelParams(n);
    // The shape check reads only the capacity and the tube counts, so the last two values may be
    // 0. For 113 they would be drawn at random anyway.
    EXPECT_EQ(testing::ShapeProblem(level, {p.levels, p.filledTubes, 2, 0, 0}, m_controller.Colors()), "") << n;
    // The injected check said no to everything, so solvability is established here by running the
    // solver itself.
    EXPECT_EQ(SolveStatusName(solver.Solve(level).status), "solved") << "level " << n << ": " << WriteLevelJson(level);
  }
  EXPECT_FALSE(m_warnings.empty());
}

TEST(ModelControllerRewards, DrivesItsRewardServiceEveryFrameAndFailsWithIt) {
  int calls = 0;
  FrameModelController controller([&] { return std::make_unique<CountingRewardService>(&calls); });
  ASSERT_NE(controller.ProgressObserver(), nullptr);
  controller.Update();
  controller.Update();
  // Two updates make exactly two calls, so construction didn't process events on its own.
  EXPECT_EQ(calls, 2);

  auto failing = []() -> std::unique_ptr<RewardService> { throw std::invalid_argument("no config"); };
  // The braces matter: with parentheses the statement would declare a variable called `failing`,
  // and the factory would never run.
  EXPECT_THROW(ModelController{failing}, std::invalid_argument);
}

}  // namespace
}  // namespace vials
