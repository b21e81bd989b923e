// A control that ignores a tap looks it: on the whole scene, with the developer's controls on,
// at each moment of a level (at rest, the delay after the win, the congratulations, the open
// menu), every control of the screen canvas that a tap at its centre would not work is drawn in
// the disabled look, and every control drawn in that look ignores the tap.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow_game.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace vials::testing {
namespace {

bool Within(const SceneObject* object, const SceneObject& control) {
  for (const Node* node = object != nullptr ? &object->GetNode() : nullptr; node != nullptr; node = node->Parent()) {
    if (&node->Object() == &control) return true;
  }
  return false;
}

// Checks every control under the screen canvas; returns how many it looked at.
int ExpectInertControlsLookDisabled(FlowGame& game) {
  Scene& scene = game.host->GetScene();
  std::vector<Selectable*> controls;
  game.host->Interface().canvas->Object().GetComponentsInChildren(controls);
  int checked = 0;
  for (Selectable* control : controls) {
    SCOPED_TRACE(control->Object().Name());
    const auto centre = HitAreaCentre(scene, control->Object(), FlowGame::WIDTH, FlowGame::HEIGHT);
    if (!centre) continue;
    ++checked;
    // A tap works when it reaches the control and the control takes it.
    const bool reached = Within(game.input.Raycast(scene, *centre).object, control->Object());
    const bool works = reached && control->IsInteractable();
    const Graphic* face = control->TargetGraphic();
    if (face == nullptr) {
      ADD_FAILURE() << "no face to show its state";
      continue;
    }
    const Color tint = face->Tint();
    const Color disabled = control->Colors().disabled;
    const bool looksDisabled = control->CurrentState() == SelectionState::Disabled && tint.r == disabled.r &&
                               tint.g == disabled.g && tint.b == disabled.b && tint.a == disabled.a;
    EXPECT_EQ(looksDisabled, !works) << (reached ? "reached" : "covered") << ", "
                                     << (control->IsInteractable() ? "interactable" : "not interactable");
  }
  return checked;
}

struct Moment {
  const char* name;
  std::function<void(FlowGame&)> reach;
};

const Moment MOMENTS[] = {
    {"AtRest", [](FlowGame&) {}},
    {"AfterAMove", [](FlowGame& game) {
       game.Click("tube:0");
       game.Click("tube:2");
       game.Wait(1.0);
     }},
    {"WinDelay", [](FlowGame& game) {
       game.Win();
       game.frames->RunFrames(3);
     }},
    {"Congratulations", [](FlowGame& game) {
       game.Win();
       game.Wait(1.6);
       ASSERT_NE(game.Flow().Congratulations(), nullptr);
     }},
    {"NextLevelAfterThem", [](FlowGame& game) {
       game.Win();
       game.Wait(1.6);
       game.Click("next");
       game.Wait(0.5);
     }},
    {"MenuOpen", [](FlowGame& game) {
       game.Click("menu");
       game.Wait(0.5);
       ASSERT_NE(game.Flow().Menu(), nullptr);
     }},
    {"MenuClosedAgain", [](FlowGame& game) {
       game.Click("menu");
       game.Wait(0.5);
       game.Click("menu.close");
       game.Wait(0.5);
     }},
};

class InertControls : public ::testing::TestWithParam<Moment> {};

TEST_P(InertControls, LookDisabledExactlyWhenATapDoesNothing) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 5); },
                BallsSceneOptions{.developer = true});
  game.frames->RunFrames(3);
  GetParam().reach(game);
  // menu, replay, add, undo, hint and the developer's skip button
  EXPECT_EQ(ExpectInertControlsLookDisabled(game), 6);
}

INSTANTIATE_TEST_SUITE_P(Moments, InertControls, ::testing::ValuesIn(MOMENTS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials::testing
