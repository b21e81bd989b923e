// The stand-alone liquid effects: a pour detector that starts a stream past its tilt threshold
// and lets it run out when set upright again, a stream that reaches down to a collider (or two
// units) and splashes there, and a tube whose liquid keeps within 25 degrees of level.

#include <gtest/gtest.h>

#include "interaction/liquid_effects.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/capsule_collider.h"
#include "platform/scene/scene_object.h"

namespace vials {
namespace {

Template<Stream> StreamTemplate() {
  return [](Scene& scene) -> Stream* {
    SceneObject& object = scene.CreateObject("Stream");
    object.AddComponent<LineRenderer>();
    SceneObject& splash = scene.CreateObject("Splash", &object.GetNode());
    splash.AddComponent<ParticleSystem>();
    return object.AddComponent<Stream>();
  };
}

class LiquidEffects : public ::testing::Test {
 protected:
  LiquidEffects() {
    SceneObject& glass = scene.CreateObject("Glass");
    glass.GetNode().SetLocalPosition({0, 5, 0});
    SceneObject& right = scene.CreateObject("TopRight", &glass.GetNode());
    right.GetNode().SetLocalPosition({0.5F, 1, 0});
    SceneObject& left = scene.CreateObject("TopLeft", &glass.GetNode());
    left.GetNode().SetLocalPosition({-0.5F, 1, 0});
    detector = glass.AddComponent<PourDetector>();
    detector->SetTopRight(&right.GetNode());
    detector->SetTopLeft(&left.GetNode());
    detector->SetStreamTemplate(StreamTemplate());
    runner.Step();
  }
  void Tilt(float degrees) { detector->GetNode().SetLocalEulerAngles({0, 0, degrees}); }

  Scene scene;
  FrameRunner runner{scene};
  PourDetector* detector = nullptr;
};

TEST_F(LiquidEffects, AStreamStartsPastTheThresholdAndRunsOutWhenUprightAgain) {
  // 35 / 57.29578: up.y of about 0.611, a tilt of about 52.3 degrees.
  for (const float degrees : {0.0F, -50.0F, 50.0F}) {
    Tilt(degrees);
    runner.Step();
    EXPECT_FALSE(detector->IsPouring()) << degrees;
  }
  Tilt(-55.0F);  // clockwise: the right lip is the lower one
  runner.Step();
  ASSERT_TRUE(detector->IsPouring());
  Ref<Stream> stream = detector->CurrentStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetNode().WorldPosition(), scene.Find("Glass/TopRight")->GetNode().WorldPosition());

  // Nothing below: after a second the stream reaches 1.75 units down, and ends 2 units down.
  runner.RunSeconds(1.0);
  const Vector3 lip = stream->GetNode().WorldPosition();
  EXPECT_NEAR(stream->Line()->Position(1).y, lip.y - 1.75F, 0.05F);
  EXPECT_FALSE(stream->Splash()->Object().ActiveSelf()) << "no splash before the stream arrives";
  runner.RunSeconds(0.5);
  EXPECT_EQ(stream->Line()->Position(1), lip - Vector3(0, 2, 0));
  runner.Step();
  EXPECT_TRUE(stream->Splash()->Object().ActiveSelf());

  Tilt(0.0F);
  runner.Step();
  EXPECT_FALSE(detector->IsPouring());
  EXPECT_NE(stream, nullptr) << "it runs out first";
  runner.RunSeconds(1.3);  // the top falls the two units at 1.75 a second
  EXPECT_EQ(stream, nullptr);
}

TEST_F(LiquidEffects, AStreamEndsOnTheColliderBelowTheLip) {
  SceneObject& below = scene.CreateObject("Below");
  below.GetNode().SetLocalPosition({0.5F * 0.5736F + 0.8192F * 1.0F, 4.0F, 0});
  auto* collider = below.AddComponent<CapsuleCollider>();
  collider->SetHeight(1.0F);
  collider->SetRadius(0.5F);
  Tilt(-55.0F);
  runner.Step();
  Ref<Stream> stream = detector->CurrentStream();
  ASSERT_NE(stream, nullptr);
  const std::optional<Vector3> hit = Stream::RaycastDown(scene, stream->GetNode().WorldPosition(), 2.0F);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->y, 4.5F, 0.05F) << "the capsule's top";
  runner.RunSeconds(1.5);
  EXPECT_EQ(stream->Line()->Position(1), *hit);
}

TEST(LiquidLevelling, ATurnedTubesLiquidTurnsBackAtSixtyDegreesASecondUpToTwentyFive) {
  Scene scene;
  FrameRunner runner(scene);
  SceneObject& tube = scene.CreateObject("Tube");
  SceneObject& liquid = scene.CreateObject("Liquid", &tube.GetNode());
  SceneObject& mesh = scene.CreateObject("Surface", &liquid.GetNode());
  auto* levelling = tube.AddComponent<Tube>();
  levelling->SetLiquid(&liquid.GetNode());
  levelling->SetLiquidMesh(&mesh.GetNode());
  tube.GetNode().SetLocalEulerAngles({0, 0, 40});
  runner.RunFrames(15);  // a quarter second of updates
  EXPECT_NEAR(liquid.GetNode().LocalEulerAngles().z, 360.0F - 15.0F, 0.2F);
  runner.RunFrames(60);
  EXPECT_NEAR(liquid.GetNode().LocalEulerAngles().z, 360.0F - 25.0F, 0.01F);
  EXPECT_NEAR(mesh.GetNode().LocalEulerAngles().y, 15.0F * 75.0F / 60.0F, 0.2F) << "the surface turns";

  const struct {
    float value, want;
  } clamps[] = {{10, 10}, {40, 25}, {350, 350}, {300, 335}, {180, 25}};
  for (const auto& c : clamps) EXPECT_EQ(Tube::ClampRotationValue(c.value, 25), c.want) << c.value;
}

}  // namespace
}  // namespace vials
