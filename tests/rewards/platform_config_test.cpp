/*
 * Checks how a JSON record of per-platform keys is parsed and how one platform's entry is picked
 * from it. Some tests give Parse a text of their own and ask For with a named platform; others go
 * through Get, which picks by the running platform and needs the resource root that SetUp sets.
 */
#include <gtest/gtest.h>

#include "generation/model_controller.h"
#include "platform/base/errors.h"
#include "platform/services/resources.h"
#include "platform/services/runtime_platform.h"
#include "rewards/platform_config.h"
#include "rewards/progress_observer.h"

namespace vials {
namespace {

// Android stands twice, so a lookup by platform has a choice to make: the tests expect
// "android-key" and never "second", while all three entries stay in Platforms().
const char* const TWO_PHONES = R"({"m_platforms":[
  {"m_platform":"IPhone","m_attributionDevKey":"ios-key","m_attributionAppId":"ios-app","m_productAnalyticsApiKey":"ios-api"},
  {"m_platform":"Android","m_attributionDevKey":"android-key","m_attributionAppId":"android-app","m_productAnalyticsApiKey":"android-api"},
  {"m_platform":"Android","m_attributionDevKey":"second","m_attributionAppId":"","m_productAnalyticsApiKey":""}]})";

class PlatformConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(VIALS_SOURCE_ASSETS); }
  // The override outlives a single test, so it is cleared here even when an assertion ends the
  // body early; otherwise a later test would still run as an IPhone.
  void TearDown() override { OverrideRuntimePlatform(std::nullopt); }
};

TEST_F(PlatformConfigTest, TheRunningPlatformsFirstEntryWinsWhereverItStands) {
  const ProjectConfig config = ProjectConfig::Parse(TWO_PHONES);
  ASSERT_EQ(config.Platforms().size(), 3U);
  const PlatformConfig& android = config.For(RuntimePlatform::Android);
  EXPECT_EQ(android.AttributionDevKey(), "android-key");
  EXPECT_EQ(android.AttributionAppId(), "android-app");
  EXPECT_EQ(android.ProductAnalyticsApiKey(), "android-api");
  EXPECT_EQ(config.For(RuntimePlatform::IPhone).AttributionDevKey(), "ios-key");
}

TEST_F(PlatformConfigTest, APlatformWithoutAnEntryIsAnArgumentErrorNamingIt) {
  const ProjectConfig config = ProjectConfig::Parse(TWO_PHONES);
  try {
    config.For(RuntimePlatform::LinuxDesktop);
    FAIL();
  } catch (const ArgumentError& error) {
    EXPECT_STREQ(error.what(), "Platform config not found for specified platform: 'LinuxDesktop'.");
  }
}

TEST_F(PlatformConfigTest, TheShippedRecordHasAnEntryForThisDesktop) {
  const PlatformConfig entry = ProjectConfig::Get();
  EXPECT_EQ(entry.Platform(), CurrentRuntimePlatform());
  EXPECT_FALSE(entry.ProductAnalyticsApiKey().empty());
}

TEST_F(PlatformConfigTest, ARunningPlatformMissingFromTheShippedRecordFailsTheRewardServiceAndSoTheModelController) {
  OverrideRuntimePlatform(RuntimePlatform::IPhone);
  EXPECT_THROW(ProjectConfig::Get(), ArgumentError);
  try {
    // The observer's factory runs during construction, so the failed lookup has to leave the
    // constructor as the same ArgumentError, neither swallowed nor wrapped.
    ModelController controller(&ProgressObserver::Create);
    FAIL();
  } catch (const ArgumentError& error) {
    EXPECT_STREQ(error.what(), "Platform config not found for specified platform: 'IPhone'.");
  }
}

TEST_F(PlatformConfigTest, AMalformedRecordIsAResourceErrorNamingTheFile) {
  for (const char* text : {"", "[]", R"({"m_platforms":[1]})", R"({"m_platforms":[{"m_platform":"Android","m_attributionDevKey":3}]})"}) {
    try {
      ProjectConfig::Parse(text);
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining texts are still tried.
      ADD_FAILURE() << text;
    } catch (const ResourceError& error) {
      EXPECT_NE(std::string(error.what()).find("config.json"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vials
