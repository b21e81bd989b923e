// The filled-tube burst: placed at the root, scaled, coloured, with its sound and haptic, gone
// after its lifetime; bursts are independent of each other.

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"
#include "platform/base/errors.h"

namespace vials {
namespace {

using testing::BurstTemplate;
using testing::FeedbackLog;

// Each test starts with a new scene holding one burst controller and a root node to burst at. One
// FeedbackLog stands in for both sound and haptics, so a single call list also shows their order.
class TubeExplosionTest : public ::testing::Test {
 protected:
  TubeExplosionTest() {
    SceneObject& object = scene.CreateObject("Bursts");
    feedback = object.AddComponent<FeedbackLog>();
    explosion = object.AddComponent<TubeExplosionController>();
    explosion->SetExplosionTemplate(BurstTemplate(2));
    explosion->SetAudioEffectsController(feedback);
    explosion->SetVibrationController(feedback);
    top = &scene.CreateObject("Top").GetNode();
    // Position and scale are both unlike the defaults, so a burst that ignored the root's place or
    // took on its 0.5 scale would fail the checks.
    top->SetWorldPosition({1.5F, 4.0F, 0.0F});
    top->SetLocalScale({0.5F, 0.5F, 0.5F});
  }
  int Bursts() const {
    int count = 0;
    // Bursts have no parent, so counting scene roots by name finds them.
    for (Node* root : scene.Roots()) count += root->Object().Name() == "Burst" ? 1 : 0;
    return count;
  }

  // The runner binds to the scene, so the scene has to be declared first. The raw pointers refer
  // to objects made through the scene, and the fixture never deletes them.
  Scene scene;
  FrameRunner runner{scene};
  FeedbackLog* feedback = nullptr;
  TubeExplosionController* explosion = nullptr;
  Node* top = nullptr;
};

TEST_F(TubeExplosionTest, PlaysAColouredBurstAtTheRootWithSoundAndHapticAndRemovesItAfterItsLifetime) {
  const Color blue{0.1F, 0.2F, 0.9F};
  explosion->SetupExplosion(blue, top);
  SceneObject* burst = scene.Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->GetNode().Parent(), nullptr);
  EXPECT_EQ(burst->GetNode().WorldPosition(), Vector3(1.5F, 4.0F, 0.0F));
  EXPECT_EQ(burst->GetNode().WorldRotation(), Quaternion::Identity());
  EXPECT_EQ(burst->GetNode().LocalScale(), Vector3(2.0F, 2.0F, 2.0F)) << "the burst's own scale, not the root's";
  for (const auto& particles : burst->GetComponent<ExplosionColorController>()->Particles()) {
    EXPECT_TRUE(ColorsIdentical(particles->Main().startColor, blue));
  }
  EXPECT_EQ(feedback->calls, (std::vector<std::string>{"filled", "vibration"}));

  runner.RunSeconds(1.0);
  top->SetWorldPosition({-3.0F, 0.0F, 0.0F});
  explosion->SetupExplosion(Color::White(), top);
  // This extra frame takes the first burst just past 2 seconds after the next full second, while
  // the second is then only about 1 second old.
  runner.Step();
  EXPECT_EQ(Bursts(), 2) << "two bursts at once, each in its place";
  EXPECT_EQ(feedback->Count("filled"), 2);
  EXPECT_EQ(feedback->Count("vibration"), 2);
  runner.RunSeconds(1.0);
  EXPECT_EQ(Bursts(), 1) << "the first is gone 2 seconds after it came";
  runner.RunSeconds(1.1);
  EXPECT_EQ(Bursts(), 0);
}

TEST_F(TubeExplosionTest, ABurstWithoutParticleSystemsToColourStillSoundsAndVibrates) {
  // Replaces the fixture's two-system template before the burst is made.
  explosion->SetExplosionTemplate(BurstTemplate(0));
  explosion->SetupExplosion(Color::Black(), top);
  EXPECT_EQ(Bursts(), 1);
  EXPECT_EQ(feedback->calls, (std::vector<std::string>{"filled", "vibration"}));
}

TEST_F(TubeExplosionTest, ANullRootIsAnArgumentError) {
  try {
    explosion->SetupExplosion(Color::Black(), nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "root");
  }
  // The error has to come before either feedback call, so a rejected burst leaves no sound or
  // haptic behind.
  EXPECT_TRUE(feedback->calls.empty());
}

}  // namespace
}  // namespace vials
