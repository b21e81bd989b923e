/*
 * Drives two components through scene steps and reads back what they did to other objects: one
 * swaps a button's pictures, the other cancels the rotation a child inherits from its parent. The
 * components are wired through setters first, and the expectations are read after a step.
 */
#include <gtest/gtest.h>

#include "platform/headless/frame_runner.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "widgets/fixed_global_rotation.h"
#include "widgets/replace_button.h"

namespace vials {
namespace {

// The draw callback paints nothing, because the test compares sprite references and not pixels.
SpriteRef Picture(const std::string& name) {
  return Sprite::Vector(name, 10, 10, [](cairo_t*, double, double, const Color&) {});
}

TEST(ReplaceButtonTest, GivesTheControlItsPicturesBeforeTheFirstFrameOnlyWhenEnabled) {
  for (bool enable : {true, false}) {
    SCOPED_TRACE(enable);
    Scene scene;
    SceneObject& object = scene.CreateUiObject("Button");
    auto* image = object.AddComponent<Image>();
    const SpriteRef authored = Picture("authored");
    const SpriteRef selected = Picture("selected");
    image->SetSprite(authored);
    auto* button = object.AddComponent<Button>();
    // Only selected is filled in, so highlighted and pressed are expected to stay null when the
    // replacement is disabled.
    SpriteState states;
    states.selected = selected;
    button->SetSpriteState(states);
    auto* replace = object.AddComponent<ReplaceButton>();
    const SpriteRef normal = Picture("normal");
    const SpriteRef hover = Picture("hover");
    replace->SetEnable(enable);
    replace->SetSelectable(button);
    replace->SetNormal(normal);
    replace->SetHover(hover);
    scene.Step(1.0 / 60.0);
    EXPECT_EQ(image->GetSprite(), enable ? normal : authored);
    EXPECT_EQ(button->GetSpriteState().highlighted, enable ? hover : nullptr);
    EXPECT_EQ(button->GetSpriteState().pressed, enable ? hover : nullptr);
    EXPECT_EQ(button->GetSpriteState().selected, selected) << "selected and disabled stay";
  }
}

TEST(FixedGlobalRotationTest, HoldsTheNodeUprightWhateverTurnsItsParent) {
  Scene scene;
  FrameRunner frames(scene);
  SceneObject& parent = scene.CreateObject("Parent");
  SceneObject& child = scene.CreateObject("Child", &parent.GetNode());
  auto* keeper = parent.AddComponent<FixedGlobalRotation>();
  keeper->SetTransform(&child.GetNode());
  parent.GetNode().SetLocalEulerAngles({0, 0, 75});
  frames.Step();
  EXPECT_LT(Quaternion::Angle(child.GetNode().WorldRotation(), Quaternion::Identity()), 1e-3F);
  // A counter-turn of -75 degrees kept from the first frame would not cancel this pose, so the
  // correction has to be worked out again on the new frame.
  parent.GetNode().SetLocalEulerAngles({30, 0, 140});
  frames.Step();
  EXPECT_LT(Quaternion::Angle(child.GetNode().WorldRotation(), Quaternion::Identity()), 1e-3F);
  child.Destroy();
  frames.Step();  // a destroyed node is let go
  // With no target set, the step only has to complete; nothing is compared.
  keeper->SetTransform(nullptr);
  frames.Step();
}

}  // namespace
}  // namespace vials
