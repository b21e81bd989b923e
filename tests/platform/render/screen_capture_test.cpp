/*
 * Checks which file name a screenshot gets and when a capture is refused. The fixture supplies a
 * fresh folder path and gathers log warnings, and the tests install a writer that stands for the
 * screen. A refusal shows twice, as an empty result and as one more gathered warning.
 */
#include "platform/render/screen_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/base/log.h"

namespace vials {
namespace {

namespace fs = std::filesystem;

class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two levels deep and not created here, so a capture has to make the folder; the process id
    // keeps parallel runs apart.
    folder = fs::temp_directory_path() / ("vials_capture_" + std::to_string(::getpid())) / "pictures";
    fs::remove_all(folder.parent_path());
    previous = Log::SetSink([this](LogLevel, const std::string& message) { warnings.push_back(message); });
  }
  void TearDown() override {
    // The writer and the sink are set through static calls and outlast the test, and the sink
    // captures `this`, so both go before the fixture does.
    ScreenCapture::Uninstall();
    Log::SetSink(previous);
    fs::remove_all(folder.parent_path());
  }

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
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  ScreenCapture::Install(&WriteTiny, folder);
  for (const char* name : {"", "..", "../shot.png", "sub/shot.png", "/tmp/shot.png"}) {
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name)) << name;
  }
  ScreenCapture::Install([](const std::string&) { throw std::runtime_error("disk full"); }, folder);
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  EXPECT_TRUE(fs::is_empty(folder)) << "no half-written file is left";
  // One without a screen, five refused names, one failed write: 1 + 5 + 1 = 7.
  EXPECT_EQ(warnings.size(), 7U);
}

}  // namespace
}  // namespace vials
