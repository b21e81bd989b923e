/*
 * Runs ImageExtensions::FadeTo() as a routine in a headless scene with frames of 0.1 seconds and
 * compares the alpha after each frame with worked values. FadeProbe starts the routine and does
 * the recording, and Fixture puts probe and image on one object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "widgets/image_extensions.h"

namespace vials {
namespace {

// Records the image's alpha after every frame, the starting one included.
class FadeProbe : public Component {
 public:
  Image* image = nullptr;
  std::vector<float> alphas;
  std::vector<Color> colors;
  RoutineHandle handle;

  void Fade(float to, float seconds) {
    // The routine starts first and the value is recorded at once, so alphas[0] is the alpha the
    // fade starts from.
    handle = StartRoutine(ImageExtensions::FadeTo(*image, to, seconds));
    Record();
  }
  void Record() {
    alphas.push_back(image->Alpha());
    colors.push_back(image->Color());
  }

 protected:
  void LateUpdate() override {
    // The frame in which the routine ends adds no entry, so the list's length tells how many steps
    // were set.
    if (IsRoutineRunning(handle)) Record();
  }
};

struct Fixture {
  Scene scene;
  FrameRunner frames{scene, 0.1};
  FadeProbe* probe = nullptr;

  explicit Fixture(const Color& start) {
    SceneObject& object = scene.CreateUiObject("Shade");
    probe = object.AddComponent<FadeProbe>();
    probe->image = object.AddComponent<Image>();
    probe->image->SetColor(start);
  }
};

TEST(FadeTo, StepsTheAlphaLinearlyAndEndsJustShortOfTheTarget) {
  Fixture f({0.1F, 0.2F, 0.3F, 0.0F});
  f.probe->Fade(0.3F, 0.5F);
  f.frames.RunFrames(8);
  // 0.5 seconds make five steps of 0.3 / 5 = 0.06. The values for 0 to 0.4 seconds are set, and at
  // 0.5 the routine ends without setting another.
  const std::vector<float> expected = {0.0F, 0.06F, 0.12F, 0.18F, 0.24F};
  ASSERT_EQ(f.probe->alphas.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(f.probe->alphas[i], expected[i], 1e-5F) << i;
  EXPECT_FALSE(f.probe->IsRoutineRunning(f.probe->handle));
  EXPECT_NEAR(f.probe->image->Alpha(), 0.24F, 1e-5F) << "0.3 itself is never set";
  for (const Color& color : f.probe->colors) {
    EXPECT_EQ(color.r, 0.1F);
    EXPECT_EQ(color.g, 0.2F);
    EXPECT_EQ(color.b, 0.3F);
  }
}

TEST(FadeTo, FadesDownFromWhereTheImageStands) {
  Fixture f({1, 1, 1, 0.3F});
  f.probe->Fade(0.0F, 0.4F);
  f.frames.RunFrames(6);
  // 0.3 over four frames is 0.075 a step, again without the final 0.
  const std::vector<float> expected = {0.3F, 0.225F, 0.15F, 0.075F};
  ASSERT_EQ(f.probe->alphas.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(f.probe->alphas[i], expected[i], 1e-5F) << i;
}

TEST(FadeTo, AZeroOrNegativeTimeSetsTheStartOnceAndEndsOnTheNextFrame) {
  for (float time : {0.0F, -1.0F}) {
    Fixture f({1, 1, 1, 0.7F});
    f.probe->Fade(0.0F, time);
    // Even with no time to fade, the routine waits for one frame before it ends.
    EXPECT_TRUE(f.probe->IsRoutineRunning(f.probe->handle));
    f.frames.Step();
    EXPECT_FALSE(f.probe->IsRoutineRunning(f.probe->handle));
    EXPECT_FLOAT_EQ(f.probe->image->Alpha(), 0.7F);
  }
}

TEST(FadeTo, EndsWhenTheImageIsDestroyed) {
  Scene scene;
  FrameRunner frames(scene, 0.1);
  // The routine runs on an object of its own, so destroying the image's object does not stop it
  // from outside. It has to notice the loss itself.
  SceneObject& owner = scene.CreateObject("Owner");
  auto* probe = owner.AddComponent<FadeProbe>();
  SceneObject& shade = scene.CreateUiObject("Shade");
  probe->image = shade.AddComponent<Image>();
  probe->handle = probe->StartRoutine(ImageExtensions::FadeTo(*probe->image, 1.0F, 1.0F));
  frames.Step();
  shade.Destroy();
  frames.RunFrames(2);
  EXPECT_FALSE(probe->IsRoutineRunning(probe->handle));
}

}  // namespace
}  // namespace vials
