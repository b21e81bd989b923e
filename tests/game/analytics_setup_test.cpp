// The analytics part of a game scene: played, it writes the player's analytics files; without
// files it writes none; the services go when the scene goes.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/analytics_setup.h"
#include "platform/services/analytics.h"
#include "platform/services/analytics_files.h"
#include "platform/services/analytics_services.h"
#include "platform/services/resources.h"
#include "platform/services/runtime_platform.h"
#include "platform/scene/scene.h"

namespace vials {
namespace {

using testing::JsonLines;

// Runs a scene with the analytics part over a temporary data folder, sends events through the
// static EventLogger, then reads back what reached the disk. The scene lives in an inner block in
// each test, so its services are gone before the files are checked. The running-in-editor override
// is process-wide, so it is set before each test and cleared after it.
class AnalyticsSetupSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    OverrideRunningInEditor(false);
  }
  void TearDown() override { OverrideRunningInEditor(std::nullopt); }
  std::filesystem::path Analytics() const { return m_folder.Path() / "data" / "vials" / "analytics"; }

  testing::TempFolder m_folder;
  // Declared after the folder because its initialiser reads the folder's path; members are
  // destroyed in reverse order, so this scope ends while the folder still exists.
  testing::DataFolderScope m_data{m_folder.Path()};
};

TEST_F(AnalyticsSetupSceneTest, APlayedSceneWritesEachServicesFileInThePlayersDataFolderUntilItGoes) {
  {
    Scene scene;
    AddAnalyticsSetup(scene, /*writeFiles=*/true);
    EventLogger::SendEvent("LevelStart", {{"level", 4}});  // before the first frame: product waits
    EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_4");
    // One frame separates the two level events, so the files cover both an event sent before the
    // first step and one sent after it.
    scene.Step(1.0 / 60.0);
    EventLogger::SendEvent("LevelCompleted", {{"level", 4}});
  }
  EventLogger::SendEvent("AfterTheScene");  // the services went with the scene: trace only

  const auto platform = JsonLines(Analytics() / AnalyticsServices::PLATFORM_FILE);
  // Exactly two lines also shows that the event sent after the scene was not written; the
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(platform.size(), 2U);
  EXPECT_EQ(platform[0]["name"], "LevelStart");
  EXPECT_EQ(platform[1]["name"], "LevelCompleted");
  std::vector<std::string> product;
  for (const auto& line : JsonLines(Analytics() / AnalyticsServices::PRODUCT_FILE)) product.push_back(line["event"]);
  // The order matters: session_start comes before LevelStart although that event was sent before
  // the first frame, and session_end is there only because the scene has already been destroyed.
  EXPECT_EQ(product, (std::vector<std::string>{"session_start", "LevelStart", "LevelCompleted", "session_end"}));
  const auto progression = JsonLines(Analytics() / AnalyticsServices::PROGRESSION_FILE);
  ASSERT_EQ(progression.size(), 1U);
  EXPECT_EQ(progression[0]["progression"], "level_4");
  EXPECT_EQ(JsonLines(Analytics() / AnalyticsServices::ATTRIBUTION_FILE).size(), 2U);  // start, conversion
  EXPECT_EQ(JsonLines(Analytics() / AnalyticsServices::APP_SERVICES_FILE).size(), 1U);
}

TEST_F(AnalyticsSetupSceneTest, ASceneWithoutFilesLeavesTheDataFolderAlone) {
  {
    Scene scene;
    AddAnalyticsSetup(scene, /*writeFiles=*/false);
    scene.Step(1.0 / 60.0);
    EventLogger::SendEvent("LevelStart", {{"level", 1}});
  }
  // Checks the top folders themselves, so even an empty directory created along the way would fail
  // the test.
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "data"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "home"));
}

}  // namespace
}  // namespace vials
