// A script's analytics go to its trace only: the player's data folder stays untouched.

#include <gtest/gtest.h>

#include "e2e/run_vials.h"
#include "platform/services/analytics_files.h"

namespace vials::test {
namespace {

TEST(ScriptAnalyticsTest, AScriptTracesItsAnalyticsAndWritesNoFile) {
  const vials::testing::TempFolder folder;
  const vials::testing::DataFolderScope data(folder.Path());
  const RunResult run = RunVials("script - --seed 3", "frames 5\n");
  ASSERT_EQ(run.status, 0);
  const auto analytics = OfKind(run, "analytics");
  ASSERT_EQ(analytics.size(), 2U);
  EXPECT_EQ(analytics[0]["service"], "platform");
  EXPECT_EQ(analytics[1]["service"], "product");
  EXPECT_EQ(analytics[0]["params"], (nlohmann::json{{"level", 1}}));
  EXPECT_EQ(OfKind(run, "progression").size(), 1U);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace vials::test
