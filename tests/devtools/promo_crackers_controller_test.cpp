/*
 * Checks that a click on the capture button restarts the confetti and takes one screenshot per
 * effect a second later. Promo sets up the scene and puts its own functions in place of screen
 * capture and the clock, so pictures become small files and every stamp is known in advance. The
 * tests raise the click directly, advance time through the frame runner and read the outcome from
 * the particle counts and the folder's file names.
 */
#include "devtools/promo_crackers_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/base/wall_clock.h"
#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen_capture.h"

namespace vials {
namespace {

namespace fs = std::filesystem;

// The controller with `effects` confetti effects and its button, capturing into a fresh folder
// at a fixed moment.
struct Promo {
  Scene scene;
  // Stays below scene: members are initialised in declaration order, and this one is built from
  // it.
  FrameRunner frames{scene};
  PromoCrackersController* promo = nullptr;
  Button* button = nullptr;
  std::vector<ParticleSystem*> effects;
  fs::path folder;

  explicit Promo(int count) {
    // The process id keeps test processes running side by side out of each other's folders.
    folder = fs::temp_directory_path() / ("vials_promo_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ScreenCapture::Install([](const std::string& path) { std::ofstream(path) << "png"; }, folder);
    WallClock::SetSource([] { return LocalDateTime{2024, 5, 1, 14, 3, 7}; });
    auto build = scene.Build();
    SceneObject& root = scene.CreateObject("Promo");
    promo = root.AddComponent<PromoCrackersController>();
    button = scene.CreateUiObject("Capture").AddComponent<Button>();
    promo->SetButton(button);
    for (int i = 0; i < count; ++i) {
      SceneObject& effect = scene.CreateObject("Cracker");
      auto* particles = effect.AddComponent<ParticleSystem>();
      // One burst of 10 at time zero, living 5 seconds, so the count holds at 10 for longer than
      // the checks after a click take.
      particles->Bursts() = {{0.0F, 10}};
      particles->Main().startLifetimeMin = particles->Main().startLifetimeMax = 5.0F;
      effects.push_back(particles);
      promo->Crackers().emplace_back(&effect);
    }
  }
  ~Promo() {
    // Capture and clock are set through static functions, so without this they would carry over
    // into the next test of the process.
    ScreenCapture::Uninstall();
    WallClock::SetSource({});
    fs::remove_all(folder);
  }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    // Iterating a folder that does not exist would throw; here it just means that nothing was
    // captured.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST(PromoCrackersController, AClickRestartsEveryEffectAndCapturesOncePerEffectASecondLater) {
  Promo p(2);
  p.frames.RunFrames(30);
  for (ParticleSystem* effect : p.effects) ASSERT_EQ(effect->ParticleCount(), 10);
  // a stopped effect plays again too
  p.effects[1]->Object().SetActive(false);

  p.button->Clicked.Raise();
  for (ParticleSystem* effect : p.effects) {
    EXPECT_TRUE(effect->Object().ActiveSelf());
    EXPECT_EQ(effect->ParticleCount(), 0) << "back to its beginning";
  }
  p.frames.Step();
  for (ParticleSystem* effect : p.effects) EXPECT_EQ(effect->ParticleCount(), 10) << "its first burst again";

  // 0.95 and then 0.1 seconds bracket the delay: no file just before the second is up, both just
  // after it.
  p.frames.RunSeconds(0.95);
  EXPECT_TRUE(p.Files().empty());
  p.frames.RunSeconds(0.1);
  // Both captures read the same fixed moment, so the second name is told apart by its -2.
  EXPECT_EQ(p.Files(), (std::set<std::string>{"promo_screenshot_2024-05-01_14-03-07.png",
                                              "promo_screenshot_2024-05-01_14-03-07-2.png"}));
  p.frames.RunSeconds(2);
  EXPECT_EQ(p.Files().size(), 2U) << "nothing more";
}

TEST(PromoCrackersController, WithoutEffectsAClickCapturesNothing) {
  Promo p(0);
  p.frames.Step();
  p.button->Clicked.Raise();
  p.frames.RunSeconds(2);
  EXPECT_TRUE(p.Files().empty());
}

TEST(PromoCrackersController, TheStampIsTheMomentWrittenForFileNames) {
  const struct {
    LocalDateTime moment;
    const char* name;
  } cases[] = {
      {{2024, 5, 1, 14, 3, 7}, "promo_screenshot_2024-05-01_14-03-07.png"},
      {{1999, 12, 31, 23, 59, 59}, "promo_screenshot_1999-12-31_23-59-59.png"},
      {{2030, 1, 9, 0, 0, 0}, "promo_screenshot_2030-01-09_00-00-00.png"},
  };
  for (const auto& c : cases) {
    const std::string name = PromoCrackersController::ScreenshotName(c.moment);
    // The set holds the colon and the space, hence hyphens within the time and an underscore
    // between date and time.
    EXPECT_EQ(name, c.name);
    // nothing that any desktop system refuses in a file name
    EXPECT_EQ(name.find_first_of("<>:\"/\\|?* "), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace vials
