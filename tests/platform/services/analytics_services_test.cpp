// The analytics services as local sinks: what each file receives and in which order, events that
// wait for their service, failures that stay local, the attribution answers and the app-services
// dependency check on its worker thread.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <fstream>
#include <thread>

#include "platform/services/analytics.h"
#include "platform/services/analytics_services.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_files.h"

namespace vials {
namespace {

using testing::JsonLines;
using testing::LogLines;
using testing::TempFolder;

// Tests built on this fixture put their services into the one slot that EventLogger delivers to,
// so state would leak from test to test without the tear-down.
class AnalyticsServicesTest : public ::testing::Test {
 protected:
  // Runs before m_folder is destroyed, so the installed services are let go while their folder
  // still exists.
  void TearDown() override { AnalyticsServices::Install(nullptr); }

  // Ownership is shared between the installed slot and the returned pointer. The services
  // therefore end only when both are gone, which matters to a test that expects what is written at
  // the end of a session.
  std::shared_ptr<AnalyticsServices> InstallIn(const std::filesystem::path& folder) {
    auto services = std::make_shared<AnalyticsServices>(folder);
    AnalyticsServices::Install(services);
    return services;
  }
  std::filesystem::path File(const char* name) const { return m_folder.Path() / name; }

  // Named after the running test and the process id, so tests running side by side in different
  // processes don't meet in one folder.
  TempFolder m_folder;
};

// Names and parameters of the lines, without their times.
std::vector<std::string> Fields(const std::vector<nlohmann::json>& lines) {
  // The text form makes a whole file comparable with one vector. nlohmann::json keeps object keys
  // sorted by default, so the expected strings must list them alphabetically: "event" before
  // "properties", "progression" before "status".
  std::vector<std::string> out;
  // Taken by value, because the erasures below must not touch the caller's lines.
  for (nlohmann::json line : lines) {
    line.erase("time");
    // Erasing a key that is absent does nothing, so the same helper serves files whose lines carry
    // no session.
    line.erase("session");
    out.push_back(line.dump());
  }
  return out;
}

TEST_F(AnalyticsServicesTest, EachServiceAppendsWhatItReceivesInOrderAsJsonLines) {
  {
    // The inner block matters: this pointer also holds the services, and the session_end line
    // expected below needs every holder gone before the file is read.
    auto services = InstallIn(m_folder.Path());
    services->Progression().Initialize();
    // Set before Initialize, since session_start is expected as the very first product line.
    services->Product().SetTrackSessionEvents(true);
    services->Product().Initialize("a-key");

    EventLogger::SendEvent("LevelCompleted", {{"level", 7}});
    // Progressions are mixed in between the events to show that they reach only their own file.
    // The order is checked within each file, not across files.
    EventLogger::SendProgressionEvent(ProgressionStatus::Complete, "level_7");
    EventLogger::SendEvent("LevelStart", {{"level", 8}});
    EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_8");
    EventLogger::SendEvent("Plain");
    AnalyticsServices::Install(nullptr);  // the last holder goes: the session ends
  }

  const auto platform = JsonLines(File(AnalyticsServices::PLATFORM_FILE));
  EXPECT_EQ(Fields(platform), (std::vector<std::string>{
                                  R"({"name":"LevelCompleted","params":{"level":7}})",
                                  R"({"name":"LevelStart","params":{"level":8}})",
                                  R"({"name":"Plain","params":{}})",
                              }));
  // Numbers must survive as numbers of the same kind: a level written as 7.0 or "7" would fail
  // here. An unsigned value also counts as an integer for this call.
  EXPECT_TRUE(platform[0]["params"]["level"].is_number_integer());

  const auto product = JsonLines(File(AnalyticsServices::PRODUCT_FILE));
  EXPECT_EQ(Fields(product), (std::vector<std::string>{
                                 R"({"event":"session_start"})",
                                 R"({"event":"LevelCompleted","properties":{"level":7}})",
                                 R"({"event":"LevelStart","properties":{"level":8}})",
                                 R"({"event":"Plain","properties":{}})",
                                 R"({"event":"session_end"})",
                             }));
  // Fields dropped the session, so it is checked here. Its value is free, but session_start, the
  // events and session_end must all share it.
  for (const auto& line : product) EXPECT_EQ(line["session"], product[0]["session"]);

  EXPECT_EQ(Fields(JsonLines(File(AnalyticsServices::PROGRESSION_FILE))),
            (std::vector<std::string>{
                R"({"progression":"level_7","status":"Complete"})",
                R"({"progression":"level_8","status":"Start"})",
            }));
}

TEST_F(AnalyticsServicesTest, EventsWaitForTheirServiceAndAnUninitialisedServiceWritesNothing) {
  auto services = InstallIn(m_folder.Path());
  // Nothing but Install has happened yet. The platform sink writes this event at once, while the
  // product and progression services have to hold theirs.
  EventLogger::SendEvent("LevelStart", {{"level", 1}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_1");
  services->Product().Initialize("");  // no key: stays off
  EXPECT_FALSE(services->Product().IsInitialized());
  // Not even an empty file may appear before a service is initialised.
  EXPECT_FALSE(std::filesystem::exists(File(AnalyticsServices::PRODUCT_FILE)));
  EXPECT_FALSE(std::filesystem::exists(File(AnalyticsServices::PROGRESSION_FILE)));
  EXPECT_EQ(JsonLines(File(AnalyticsServices::PLATFORM_FILE)).size(), 1U);  // the platform's own needs no set-up

  services->Progression().Initialize();
  services->Product().SetTrackSessionEvents(true);
  // The refused call above must neither block this one nor lose the waiting event. Note the order
  // that results: session_start comes first, although LevelStart was sent earlier.
  services->Product().Initialize("a-key");
  EXPECT_EQ(Fields(JsonLines(File(AnalyticsServices::PRODUCT_FILE))),
            (std::vector<std::string>{R"({"event":"session_start"})",
                                      R"({"event":"LevelStart","properties":{"level":1}})"}));
  EXPECT_EQ(Fields(JsonLines(File(AnalyticsServices::PROGRESSION_FILE))),
            (std::vector<std::string>{R"({"progression":"level_1","status":"Start"})"}));
}

TEST_F(AnalyticsServicesTest, WaitingEventsKeepOnlyTheNewest) {
  // Built directly over its own journal, without Install, so only the queue is under test. Session
  // events are not switched on, so no session_start line adds to the count.
  ProductAnalytics product(std::make_shared<AnalyticsJournal>(File("product.jsonl")));
  // Sends five events more than fit, numbered from 0. The oldest five, 0 to 4, have to be dropped,
  // so the first line written carries 5 and exactly MAX_PENDING lines remain.
  for (std::size_t i = 0; i < ProductAnalytics::MAX_PENDING + 5; ++i) product.LogEvent("E", {{"i", i}});
  product.Initialize("a-key");
  const auto lines = JsonLines(File("product.jsonl"));
  ASSERT_EQ(lines.size(), ProductAnalytics::MAX_PENDING);
  EXPECT_EQ(lines.front()["properties"]["i"], 5);
}

TEST_F(AnalyticsServicesTest, AFileThatCannotBeWrittenIsReportedOnceAndTheOtherServicesGoOn) {
  // Declared before the services so that warnings from their construction are caught too.
  LogLines log;
  // Opening a folder for writing fails for every user, root included, which taking away
  // permissions would not achieve.
  std::filesystem::create_directories(File(AnalyticsServices::PLATFORM_FILE));  // a folder where the file should be
  auto services = InstallIn(m_folder.Path());
  services->Progression().Initialize();
  services->Product().Initialize("a-key");
  for (int level = 1; level <= 3; ++level) {
    EventLogger::SendEvent("LevelStart", {{"level", level}});
    EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_" + std::to_string(level));
  }
  // Three lines and no more: one for each event, as session tracking was not asked for.
  EXPECT_EQ(JsonLines(File(AnalyticsServices::PRODUCT_FILE)).size(), 3U);
  EXPECT_EQ(JsonLines(File(AnalyticsServices::PROGRESSION_FILE)).size(), 3U);
  const auto warnings = log.OfLevel(LogLevel::Warning);
  // Three events failed to reach the platform file, yet one warning is allowed. A report for each
  // event would flood the log for as long as the disk stays unusable.
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_NE(warnings[0].find(AnalyticsServices::PLATFORM_FILE), std::string::npos) << warnings[0];
}

TEST_F(AnalyticsServicesTest, AFolderThatCannotBeMadeCostsOneWarningForAllServices) {
  LogLines log;
  const std::filesystem::path blocker = m_folder.Path() / "a-file";
  // A regular file in the middle of the path makes creating the folder beneath it fail, again
  // whatever the user's rights.
  std::ofstream(blocker) << "not a folder";
  auto services = InstallIn(blocker / "analytics");
  services->Progression().Initialize();
  services->Product().Initialize("a-key");
  EventLogger::SendEvent("LevelStart", {{"level", 1}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_1");
  // The event goes to two services and the progression to a third, so three deliveries fail for
  // one shared cause and must give one warning between them.
  EXPECT_EQ(log.OfLevel(LogLevel::Warning).size(), 1U);
}

TEST_F(AnalyticsServicesTest, WithoutAFolderNothingIsWritten) {
  // The empty path means that no folder is available. The calls below must still go through
  // without throwing.
  auto services = InstallIn({});
  services->Product().Initialize("a-key");
  services->Progression().Initialize();
  EventLogger::SendEvent("LevelStart", {{"level", 1}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Start, "level_1");
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

// [SECTION] install attribution

class Listener : public Component, public ConversionDataListener {
 public:
  // The four callbacks add to one list, each with its own prefix, so a single comparison checks
  // which callback came, with what text and in what order.
  void OnConversionDataSuccess(const std::string& data) override { heard.push_back("success " + data); }
  void OnConversionDataFail(const std::string& error) override { heard.push_back("fail " + error); }
  void OnAppOpenAttribution(const std::string& data) override { heard.push_back("open " + data); }
  void OnAppOpenAttributionFailure(const std::string& error) override { heard.push_back("open-fail " + error); }
  std::vector<std::string> heard;
};

TEST_F(AnalyticsServicesTest, AttributionReportsAnOrganicInstallFirstLaunchOnlyOnce) {
  Scene scene;
  auto* listener = scene.CreateObject("Listener").AddComponent<Listener>();
  // Each pass plays one run of the game: service and journal are new, and only the file is carried
  // over. The second pass can thus learn that it is not the first launch only from what the first
  // one left on disk.
  for (bool first : {true, false}) {
    AttributionService attribution(std::make_shared<AnalyticsJournal>(File("attribution.jsonl")));
    attribution.Initialize("dev-key", "app-id", listener);
    attribution.Start();
    attribution.Start();  // once per run
    // An assertion that stops the test, because the next line reads element 0. One entry after two
    // Start calls shows that the second was ignored.
    ASSERT_EQ(listener->heard.size(), 1U);
    const nlohmann::json data = nlohmann::json::parse(listener->heard[0].substr(std::string("success ").size()));
    // Compared as JSON values, so the order of keys in the service's text doesn't matter.
    EXPECT_EQ(data, (nlohmann::json{{"install_status", "Organic"}, {"is_first_launch", first}}));
    // Emptied so that the count in the second pass starts from zero again.
    listener->heard.clear();
  }
}

TEST_F(AnalyticsServicesTest, AttributionWithoutItsKeysFailsThroughTheListenerAndBeforeInitialisationIsRefused) {
  LogLines log;
  Scene scene;
  auto* listener = scene.CreateObject("Listener").AddComponent<Listener>();
  AttributionService attribution(std::make_shared<AnalyticsJournal>());
  // With no Initialize there is no listener to tell, so the refusal shows up as a warning in the
  // log.
  attribution.Start();
  EXPECT_FALSE(attribution.IsStarted());
  EXPECT_EQ(log.OfLevel(LogLevel::Warning).size(), 1U);

  // The earlier refusal must leave the service usable. Now that a listener is known, the missing
  // key is reported to it instead.
  attribution.Initialize("", "app-id", listener);
  attribution.Start();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"fail missing developer key or app id"}));
}

TEST_F(AnalyticsServicesTest, ADestroyedListenerHearsNothing) {
  Scene scene;
  SceneObject& object = scene.CreateObject("Listener");
  auto* listener = object.AddComponent<Listener>();
  AttributionService attribution(std::make_shared<AnalyticsJournal>());
  attribution.Initialize("dev-key", "app-id", listener);
  scene.Destroy(object);
  attribution.Start();  // would touch freed memory if the service held a raw pointer
  // Starting does not depend on anybody being there to hear the result.
  EXPECT_TRUE(attribution.IsStarted());
}

// [SECTION] the app-services dependency check

struct CheckCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string folder;  // under the test's folder; "" for none; "file/..." beneath a regular file
  DependencyStatus expected;
};

// Adds the parameter to the shared fixture, which keeps the temporary folder and the tear-down.
class DependencyCheckTest : public AnalyticsServicesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DependencyCheckTest, FinishesOnAWorkerThreadWithTheStatus) {
  // Written for all cases, though only the one beneath "file" runs into it.
  std::ofstream(m_folder.Path() / "file") << "not a folder";
  // The empty case needs its own branch: appending an empty string to the test's folder would name
  // that folder, not the absence of one.
  const std::filesystem::path folder = GetParam().folder.empty() ? std::filesystem::path() : m_folder.Path() / GetParam().folder;
  AnalyticsServices services(folder);
  std::thread::id worker;
  // Starts with a status that no case expects, so a handler that never ran fails the comparison
  // below.
  DependencyStatus status = DependencyStatus::UnavailableOther;
  // The handler writes to locals by reference, so they must stay alive until Wait returns.
  DependencyCheck check = services.AppServices().CheckAndFixDependenciesAsync([&](DependencyStatus result) {
    worker = std::this_thread::get_id();
    status = result;
  });
  check.Wait();  // joins: the handler's writes are visible from here
  EXPECT_FALSE(check.Pending());
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(status, GetParam().expected) << DependencyStatusName(status);
  // Only a successful check with a folder has a line to read; the other two cases skip this.
  if (GetParam().expected == DependencyStatus::Available && !folder.empty()) {
    EXPECT_EQ(Fields(JsonLines(folder / AnalyticsServices::APP_SERVICES_FILE)),
              (std::vector<std::string>{R"({"op":"dependencies","status":"Available"})"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, DependencyCheckTest,
                         ::testing::Values(CheckCase{"NoFiles", "", DependencyStatus::Available},
                                           CheckCase{"FolderMade", "new/analytics", DependencyStatus::Available},
                                           CheckCase{"BeneathAFile", "file/analytics", DependencyStatus::UnavailableMissing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsServicesTest, ACheckOutlivesItsServicesAndAThrowingHandlerIsLogged) {
  LogLines log;
  // Lives outside the block so that it can be waited for after the services are gone.
  DependencyCheck check;
  {
    AnalyticsServices services(m_folder.Path());
    // An exception that leaves a thread's function ends the whole process, so this one has to be
    // caught on the worker and turned into a log line.
    check = services.AppServices().CheckAndFixDependenciesAsync([](DependencyStatus) { throw std::runtime_error("boom"); });
  }
  check.Wait();
  const auto errors = log.OfLevel(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  // Two calls must yield the same object, not a new one each time.
  EXPECT_EQ(&AppServicesPlatform::DefaultInstance(), &AppServicesPlatform::DefaultInstance());
}

}  // namespace
}  // namespace vials
