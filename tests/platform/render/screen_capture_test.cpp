#include "platform/render/screen_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <latch>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/base/log.h"

namespace vials {
namespace {

namespace fs = std::filesystem;

class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's folders. The inner
    // folder is not created here, so a capture has to make it.
    folder = fs::temp_directory_path() / ("vials_capture_" + std::to_string(::getpid())) / "pictures";
    fs::remove_all(folder.parent_path());
    // The sink holds a pointer to the fixture, so TearDown must put the previous one back before
    // the fixture is destroyed.
    previous = Log::SetSink([this](LogLevel, const std::string& message) { warnings.push_back(message); });
  }
  void TearDown() override {
    // Comes first, as an installed writer may refer to locals of a test body that has already
    // ended.
    ScreenCapture::Uninstall();
    Log::SetSink(previous);
    fs::remove_all(folder.parent_path());
  }

  // The stream is a temporary, so the file is closed and complete by the time the writer returns.
  static void WriteTiny(const std::string& path) { std::ofstream(path) << "png"; }

  fs::path folder;
  std::vector<std::string> warnings;
  Log::Sink previous;
};

TEST_F(ScreenCaptureTest, WritesIntoTheBackendsFolderMadeWhenMissingAndNeverOverAnExistingFile) {
  ScreenCapture::Install(&WriteTiny, folder);
  EXPECT_EQ(ScreenCapture::CaptureScreenshot("shot.png"), folder / "shot.png");
  EXPECT_EQ(ScreenCapture::CaptureScreenshot("shot.png"), folder / "shot-2.png");
  EXPECT_EQ(ScreenCapture::CaptureScreenshot("shot.png"), folder / "shot-3.png");
  EXPECT_TRUE(fs::exists(folder / "shot.png"));
  EXPECT_FALSE(fs::exists(folder / "shot.png.part"));
}

TEST_F(ScreenCaptureTest, RefusesWithAWarningWithoutAScreenForANameWithFoldersAndWhenTheWriteFails) {
  // Nothing is installed yet at this point, which makes this the case without a screen.
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  ScreenCapture::Install(&WriteTiny, folder);
  for (const char* name : {"", "..", "../shot.png", "sub/shot.png", "/tmp/shot.png"}) {
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name)) << name;
  }
  // Installing again replaces the earlier writer. The exception must end as an empty result and a
  // warning, not reach the caller.
  ScreenCapture::Install([](const std::string&) { throw std::runtime_error("disk full"); }, folder);
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  EXPECT_TRUE(fs::is_empty(folder)) << "no half-written file is left";
  // One without a screen, five for the names and one for the failed write.
  EXPECT_EQ(warnings.size(), 7U);
}

// Writers of several copies of the game at once, all naming their pictures after the same
// second: every picture is kept under a name of its own, none written over another.
TEST_F(ScreenCaptureTest, WritersAtOnceUnderOneNameKeepEveryPictureUnderANameOfItsOwn) {
  constexpr int WRITERS = 8;
  constexpr int EACH = 3;
  std::atomic<int> pictures{0};
  // each picture different, so one written over another shows
  ScreenCapture::Install([&pictures](const std::string& path) { std::ofstream(path) << "picture " << pictures++; },
                         folder);
  // Holds each thread until all eight have arrived, so that their first captures compete for the
  // same name.
  std::latch start(WRITERS);
  std::mutex lock;
  std::vector<fs::path> written;
  std::vector<std::thread> writers;
  for (int w = 0; w < WRITERS; ++w) {
    writers.emplace_back([&] {
      start.arrive_and_wait();
      for (int i = 0; i < EACH; ++i) {
        const std::optional<fs::path> path = ScreenCapture::CaptureScreenshot("shot.png");
        // Taken only after the capture has returned: it guards the list of paths, and holding it
        // earlier would make the captures take turns.
        const std::lock_guard guard(lock);
        if (path) written.push_back(*path);
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Counted before the paths go into a set, which would swallow duplicates.
  ASSERT_EQ(written.size(), std::size_t{WRITERS * EACH});
  std::set<std::string> names, expected, contents, every;
  for (const fs::path& path : written) names.insert(path.filename().string());
  for (int n = 1; n <= WRITERS * EACH; ++n) {
    // The names must run without a gap from shot.png and shot-2.png to shot-24.png. Which picture
    // lands under which name depends on the threads, so names and contents are compared as
    // separate sets.
    expected.insert(n == 1 ? "shot.png" : "shot-" + std::to_string(n) + ".png");
    every.insert("picture " + std::to_string(n - 1));
  }
  EXPECT_EQ(names, expected) << "each capture told a name of its own";
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files.insert(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    contents.insert(text.str());
  }
  EXPECT_EQ(files, expected) << "nothing else is left in the folder";
  EXPECT_EQ(contents, every) << "no picture lost or written over";
}

// A folder that cannot hold the picture: one warning line naming the folder and the system's
// reason, and nothing written.
TEST_F(ScreenCaptureTest, AFolderThatCannotHoldThePictureIsReportedWithTheSystemsReason) {
  fs::create_directories(folder);
  const fs::path file = folder / "blocker";
  std::ofstream(file) << "a file";
  const fs::path readOnly = folder / "read-only";
  fs::create_directories(readOnly);
  // The folder can be listed and entered, but no file can be created in it.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  // Asks the system instead of checking the user id, so the case is skipped wherever writing would
  // succeed in spite of the permissions.
  const bool rootWritesAnyway = ::access(readOnly.c_str(), W_OK) == 0;
  const struct {
    fs::path target;
    int reason;
  } cases[] = {
      {file / "pictures", ENOTDIR},  // under a file: cannot be made
      {file, ENOTDIR},               // a file where the folder should be
      {readOnly, EACCES},
  };
  for (const auto& c : cases) {
    if (c.reason == EACCES && rootWritesAnyway) continue;  // permissions hold back no superuser
    warnings.clear();
    ScreenCapture::Install(&WriteTiny, c.target);
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png")) << c.target;
    // Clearing the list for each case lets this demand exactly one warning, so a failure reported
    // twice is caught too.
    ASSERT_EQ(warnings.size(), 1U) << c.target;
    EXPECT_NE(warnings[0].find(c.target.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::strerror(c.reason)), std::string::npos) << warnings[0];
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
  fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
}  // namespace vials
