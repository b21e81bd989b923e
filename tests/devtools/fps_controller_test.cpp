/*
 * Checks the frame rate counter: a running average of frame times, the label that shows it and the
 * target frame rate it sets on the scene's clock. The fixture steps at a fixed 1/60 s whatever
 * refresh rate it reports, so the measured rate and the screen's rate can differ. The first frame
 * sets the target and hides the label; after that the text is renewed every half second.
 */
#include "devtools/fps_controller.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {
namespace {

struct Counter {
  Scene scene;
  FrameRunner frames{scene, 1.0 / 60.0};
  FpsController* fps = nullptr;
  Text* label = nullptr;

  explicit Counter(int refreshRate = 60) {
    // Set before the counter exists, because its first text already shows the refresh rate before
    // any frame has run.
    scene.Clock().SetScreenRefreshRate(refreshRate);
    auto build = scene.Build();
    label = scene.CreateUiObject("Label").AddComponent<Text>();
    fps = scene.CreateObject("FrameRate").AddComponent<FpsController>();
    fps->SetText(label);
  }
};

TEST(FpsController, TheAverageStartsAtNothingSoTheFirstFrameReadsTenTimesTooHighThenSettles) {
  Counter c;
  c.frames.Step();
  // Each frame moves the average a tenth of the way to its own length: from 0 that gives 1/600 s,
  // or 600 FPS. After 300 more frames the error has shrunk by 0.9 each time and is negligible.
  EXPECT_NEAR(c.fps->Fps(), 600.0F, 0.01F);
  c.frames.RunFrames(300);
  EXPECT_NEAR(c.fps->Fps(), 60.0F, 0.01F);
  c.frames.RunFrames(30);  // past the next refresh
  EXPECT_EQ(c.label->GetText(), "FPS: 60\r\nR(T)FPS: 60");
}

TEST(FpsController, TheTargetFrameRateIsTheScreensRefreshRateAndNeverBelow30) {
  const struct {
    int refresh, target;
  } cases[] = {{0, 30}, {24, 30}, {29, 30}, {30, 30}, {60, 60}, {144, 144}};
  for (const auto& c : cases) {
    Counter counter(c.refresh);
    EXPECT_EQ(counter.scene.Clock().TargetFrameRate(), -1) << "set before the first frame, not at creation";
    counter.frames.Step();
    EXPECT_EQ(counter.scene.Clock().TargetFrameRate(), c.target) << c.refresh << " Hz";
  }
}

// Rounding up has a small tolerance: 60.0004 reads 60, but 60.01 reads 61. Infinity and NaN read
// 0, so they never reach an integer conversion.
TEST(FpsController, TheReadingIsRoundedUpOnTwoLines) {
  const struct {
    float fps;
    int refresh;
    const char* text;
  } cases[] = {
      {59.2F, 60, "FPS: 60\r\nR(T)FPS: 60"},
      {60.0F, 60, "FPS: 60\r\nR(T)FPS: 60"},
      {60.0004F, 60, "FPS: 60\r\nR(T)FPS: 60"},  // a steady 60 settles a hair above it
      {60.01F, 144, "FPS: 61\r\nR(T)FPS: 144"},
      {0.2F, 60, "FPS: 1\r\nR(T)FPS: 60"},
      {0.0F, 0, "FPS: 0\r\nR(T)FPS: 0"},
      {std::numeric_limits<float>::infinity(), 60, "FPS: 0\r\nR(T)FPS: 60"},  // no frame time yet
      {std::numeric_limits<float>::quiet_NaN(), 60, "FPS: 0\r\nR(T)FPS: 60"},
  };
  for (const auto& c : cases) EXPECT_EQ(FpsController::ReadingText(c.fps, c.refresh), c.text) << c.fps;
}

TEST(FpsController, TheLabelStartsHiddenIsRefreshedEveryHalfSecondAndTheDeveloperTogglesIt) {
  Counter c(75);
  EXPECT_EQ(c.label->GetText(), "FPS: 0\r\nR(T)FPS: 75") << "the first text comes before any frame";
  EXPECT_TRUE(c.label->Object().ActiveSelf());
  c.frames.Step();
  EXPECT_FALSE(c.label->Object().ActiveSelf());
  EXPECT_EQ(c.label->GetText(), "FPS: 0\r\nR(T)FPS: 75") << "still the first text";
  // 31 frames of 1/60 s are just over the 30 that make half a second.
  c.frames.RunFrames(31);  // the half second is up
  EXPECT_NE(c.label->GetText(), "FPS: 0\r\nR(T)FPS: 75") << "refreshed while hidden";

  c.fps->ToggleLabel();
  EXPECT_TRUE(c.label->Object().ActiveSelf());
  c.fps->ToggleLabel();
  EXPECT_FALSE(c.label->Object().ActiveSelf());

  // Unlike hiding the label, deactivating the counter's own object stops the refresh; activating
  // it starts the refresh again.
  c.fps->Object().SetActive(false);
  EXPECT_FALSE(c.fps->IsRefreshing());
  c.fps->Object().SetActive(true);
  EXPECT_TRUE(c.fps->IsRefreshing());
}

}  // namespace
}  // namespace vials
