// The four analytics set-up components: when each starts its service, what changes inside the
// editor, what the attribution callbacks log, the app-services check finishing on its worker
// thread, a missing configuration entry, and service keys kept out of every log line and file.

#include <gtest/gtest.h>

#include <memory>

#include "platform/services/analytics.h"
#include "platform/services/analytics_files.h"
#include "platform/services/analytics_services.h"
#include "platform/base/errors.h"
#include "platform/services/resources.h"
#include "platform/services/runtime_platform.h"
#include "platform/scene/scene.h"
#include "platform/base/trace.h"
#include "rewards/app_services_setup.h"
#include "rewards/attribution_setup.h"
#include "rewards/init_progression_analytics.h"
#include "rewards/platform_config.h"
#include "rewards/product_analytics_setup.h"

namespace vials {
namespace {

using testing::LogLines;
using testing::TempFolder;

constexpr double FRAME = 1.0 / 60.0;

class AnalyticsSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    // Forced to false and not merely left unset, so an editor variable in the environment of the
    // test run cannot change the outcome.
    OverrideRunningInEditor(false);
  }
  // The overrides and the installed services belong to the whole process, so each test puts them
  // back or the next one would inherit them.
  void TearDown() override {
    OverrideRunningInEditor(std::nullopt);
    OverrideRuntimePlatform(std::nullopt);
    AnalyticsServices::Install(nullptr);
  }

  // The local share ends with this function, so the returned reference relies on the one Install
  // keeps. Use it only until the next Install.
  AnalyticsServices& InstallIn(const std::filesystem::path& folder) {
    auto services = std::make_shared<AnalyticsServices>(folder);
    AnalyticsServices::Install(services);
    return *services;
  }

  struct Setup {
    InitProgressionAnalytics* progression;
    ProductAnalyticsSetup* product;
    AttributionSetup* attribution;
    AppServicesSetup* appServices;
  };
  // A braced list is evaluated from left to right, so the components are added in the order of
  // Setup's members. The scene owns them, and the pointers are good only as long as it lives.
  static Setup AddAll(Scene& scene) {
    SceneObject& object = scene.CreateObject("Analytics");
    return {object.AddComponent<InitProgressionAnalytics>(), object.AddComponent<ProductAnalyticsSetup>(),
            object.AddComponent<AttributionSetup>(), object.AddComponent<AppServicesSetup>()};
  }

  TempFolder m_folder;
  LogLines m_log;
};

TEST_F(AnalyticsSetupTest, TwoServicesStartOnCreationAndTwoBeforeTheFirstFrame) {
  AnalyticsServices& services = InstallIn(m_folder.Path());
  Scene scene;
  const Setup setup = AddAll(scene);
  EXPECT_TRUE(services.Progression().IsInitialized());
  // The check runs on a worker thread, so App() is read only after the wait; otherwise the answer
  // would depend on timing.
  setup.appServices->WaitForDependencyCheck();
  EXPECT_EQ(setup.appServices->App(), &AppServicesPlatform::DefaultInstance());
  // Checked before the first step, so that the same questions after it show that the step is what
  // starts these two.
  EXPECT_FALSE(services.Product().IsInitialized());
  EXPECT_FALSE(services.Attribution().IsStarted());

  scene.Step(FRAME);
  EXPECT_TRUE(services.Product().IsInitialized());
  EXPECT_TRUE(services.Product().Logging());
  EXPECT_TRUE(services.Product().TrackSessionEvents());
  EXPECT_TRUE(services.Attribution().IsStarted());
  EXPECT_FALSE(services.Attribution().IsDebug());
  EXPECT_TRUE(m_log.OfLevel(LogLevel::Error).empty());
}

TEST_F(AnalyticsSetupTest, InsideTheEditorProductAnalyticsStaysOffAndAttributionRunsInDebugMode) {
  // Set before the components are added, since some of them do their work at that moment.
  OverrideRunningInEditor(true);
  AnalyticsServices& services = InstallIn(m_folder.Path());
  Scene scene;
  AddAll(scene);
  scene.Step(FRAME);
  // An event is sent so that product analytics has something to write; without one, the missing
  // file would prove little.
  EventLogger::SendEvent("LevelStart", {{"level", 1}});
  EXPECT_FALSE(services.Product().IsInitialized());
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / AnalyticsServices::PRODUCT_FILE));
  EXPECT_TRUE(services.Attribution().IsDebug());
  EXPECT_TRUE(services.Attribution().IsStarted());
}

TEST_F(AnalyticsSetupTest, TheEditorIsOffUnlessTheVariableSaysOne) {
  // The fixture's override takes precedence over the environment, so it is lifted before the
  // variable is tried.
  OverrideRunningInEditor(std::nullopt);
  for (const char* value : {"1", "0", "", "yes"}) {
    ::setenv(EDITOR_VARIABLE, value, 1);
    EXPECT_EQ(RunningInEditor(), std::string(value) == "1") << value;
  }
  ::unsetenv(EDITOR_VARIABLE);
  EXPECT_FALSE(RunningInEditor());
}

TEST_F(AnalyticsSetupTest, TheAttributionCallbacksOnlyLogTheirTagAndTextThroughTheServicesLog) {
  InstallIn({});
  Scene scene;
  const Setup setup = AddAll(scene);
  scene.Step(FRAME);  // the start answers with the conversion data
  setup.attribution->OnConversionDataFail("timeout");
  setup.attribution->OnAppOpenAttribution(R"({"link":"x"})");
  setup.attribution->OnAppOpenAttributionFailure("no link");
  std::vector<std::string> attribution;
  for (const std::string& line : m_log.OfLevel(LogLevel::Info)) {
    // Searching backwards from position 0 can only match at the very start, so this keeps the
    // lines that begin with the tag and drops other info lines.
    if (line.rfind("attribution: ", 0) == 0) attribution.push_back(line);
  }
  // The first line comes from the start itself during the step; the other three come from the
  // direct calls, in the order they were made.
  EXPECT_EQ(attribution, (std::vector<std::string>{
                             R"(attribution: onConversionDataSuccess: {"install_status":"Organic","is_first_launch":true})",
                             "attribution: onConversionDataFail: timeout",
                             R"(attribution: onAppOpenAttribution: {"link":"x"})",
                             "attribution: onAppOpenAttributionFailure: no link",
                         }));
}

TEST_F(AnalyticsSetupTest, AnUnavailableDependencyWritesTheOneErrorLineAndKeepsNoInstance) {
  // A plain file stands where a parent folder is needed, so the analytics folder below it cannot
  // be made and the check finds its dependency unavailable.
  std::ofstream(m_folder.Path() / "file") << "not a folder";
  InstallIn(m_folder.Path() / "file" / "analytics");
  Scene scene;
  const Setup setup = AddAll(scene);
  setup.appServices->WaitForDependencyCheck();
  EXPECT_EQ(setup.appServices->App(), nullptr);
  EXPECT_EQ(m_log.OfLevel(LogLevel::Error),
            (std::vector<std::string>{"Could not resolve all app services dependencies: UnavailableMissing"}));
}

TEST_F(AnalyticsSetupTest, DestroyingTheSetupWhileItsCheckRunsWaitsForIt) {
  InstallIn(m_folder.Path());
  // Each scene ends right after its check begins, with no wait in between. It is repeated because
  // a race need not show in a single run, and reaching the end is the whole test.
  for (int i = 0; i < 20; ++i) {
    Scene scene;
    AddAll(scene);
  }  // each scene's teardown joins its check before the component's memory goes
  SUCCEED();
}

struct MissingEntryCase {
  const char* name;
  bool inEditor;
  bool product;  // the product set-up, else the attribution set-up
  bool fails;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class MissingEntryTest : public AnalyticsSetupTest, public ::testing::WithParamInterface<MissingEntryCase> {};

TEST_P(MissingEntryTest, StopsTheStartStepWithTheConfigurationError) {
  OverrideRunningInEditor(GetParam().inEditor);
  OverrideRuntimePlatform(RuntimePlatform::IPhone);
  InstallIn({});
  Scene scene;
  SceneObject& object = scene.CreateObject("Analytics");
  if (GetParam().product) {
    object.AddComponent<ProductAnalyticsSetup>();
  } else {
    object.AddComponent<AttributionSetup>();
  }
  if (!GetParam().fails) {
    EXPECT_NO_THROW(scene.Step(FRAME));
    return;
  }
  // Caught by hand because the message is checked as well as the type. FAIL() leaves the test if
  // the step throws nothing.
  try {
    scene.Step(FRAME);
    FAIL() << "no error";
  } catch (const ArgumentError& error) {
    EXPECT_STREQ(error.what(), "Platform config not found for specified platform: 'IPhone'.");
  }
}

// Attribution starts inside the editor too, so a missing entry stops it there as well. Product
// analytics stays off in the editor, and its step passes without the entry.
INSTANTIATE_TEST_SUITE_P(Setups, MissingEntryTest,
                         ::testing::Values(MissingEntryCase{"Product", false, true, true},
                                           MissingEntryCase{"Attribution", false, false, true},
                                           MissingEntryCase{"ProductInTheEditor", true, true, false},
                                           MissingEntryCase{"AttributionInTheEditor", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsSetupTest, NoServiceKeyReachesALogLineATraceLineOrAFile) {
  const PlatformConfig config = ProjectConfig::Get();
  const std::vector<std::string> keys{config.ProductAnalyticsApiKey(), config.AttributionDevKey(), config.AttributionAppId()};
  // An empty key would be found in any text at position 0, so the search at the end would say
  // nothing about leaks.
  for (const std::string& key : keys) ASSERT_FALSE(key.empty());

  std::string traced;
  Trace::SetObserver([&](const std::string& kind, const nlohmann::json& fields) { traced += kind + fields.dump() + "\n"; });
  // Both modes are run into the same folder, since different services start in each and both sets
  // of output must be searched.
  for (bool inEditor : {false, true}) {
    OverrideRunningInEditor(inEditor);
    InstallIn(m_folder.Path());
    Scene scene;
    const Setup setup = AddAll(scene);
    scene.Step(FRAME);
    EventLogger::SendEvent("LevelStart", {{"level", 3}});
    EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_3");
    // The worker is finished before the services are dropped and the output is read, so nothing it
    // logs can arrive too late to be searched.
    setup.appServices->WaitForDependencyCheck();
    AnalyticsServices::Install(nullptr);
  }
  // The observer writes into a local string of this test, so it is taken off before that string
  // goes.
  Trace::SetObserver(nullptr);

  std::string everything = traced;
  for (const auto& line : m_log.Lines()) everything += line.message + "\n";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    everything += testing::FileText(entry.path());
  }
  // The count also keeps the search below from passing merely because nothing was written.
  EXPECT_EQ(files, 5);  // every service wrote its file
  for (const std::string& key : keys) EXPECT_EQ(everything.find(key), std::string::npos) << key << " in:\n" << everything;
}

}  // namespace
}  // namespace vials
