#include "devtools/cheat_panel_activator.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui_kit.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace vials {
namespace {

constexpr int W = 1080;
constexpr int H = 1920;

int g_requests = 0;
void CountRequest(ActivateCheatPanelEvent&) { ++g_requests; }

// One canvas with an activation button and `holds` hold areas side by side along the bottom;
// each hold area is held by a pointer of its own, as fingers on a phone.
struct Gesture {
  Scene scene;
  InputSystem input{W, H};
  FrameRunner frames{scene};
  Button* activate = nullptr;
  std::vector<CheatButton*> holds;
  CheatPanelActivator* activator = nullptr;

  explicit Gesture(int holdCount, Vector2 activateAt = {0, -100}) {
    CheatPanelActivator::ResetActivationTapsForTests();
    // one counter for the whole run, however many gestures a test builds
    [[maybe_unused]] static const bool counting = [] {
      EventBus<ActivateCheatPanelEvent>::Subscribe(EventBus<ActivateCheatPanelEvent>::EventSource::Of<&CountRequest>());
      return true;
    }();
    {
      auto build = scene.Build();
      SceneObject& canvas = scene.CreateUiObject("Canvas");
      canvas.AddComponent<Canvas>();
      SceneObject& strip = ui::Box(scene, "Activate", &canvas.GetNode(), ui::TOP, activateAt, {200, 100});
      ui::AddImage(strip, nullptr, Color::White().WithAlpha(0.0F), true);
      activate = strip.AddComponent<Button>();
      activator = canvas.AddComponent<CheatPanelActivator>();
      activator->SetActivateButton(activate);
      for (int i = 0; i < holdCount; ++i) {
        SceneObject& area = ui::Box(scene, "Hold", &canvas.GetNode(), ui::BOTTOM, {-300.0F + 200.0F * i, 100}, {150, 150});
        ui::AddImage(area, nullptr, Color::White().WithAlpha(0.0F), true);
        holds.push_back(area.AddComponent<CheatButton>());
        activator->Buttons().emplace_back(holds.back());
      }
    }
    input.Install(scene);
    frames.Step();
  }
  Vector2 Centre(const Component& target) { return *HitAreaCentre(scene, target.Object(), W, H); }
  void Tap(int times) {
    for (int i = 0; i < times; ++i) {
      input.Click(Centre(*activate));
      frames.Step();
    }
  }
  void Hold(std::size_t i) { input.PointerPress(Centre(*holds[i]), static_cast<int>(i) + 1); }
  void Let(std::size_t i) { input.PointerRelease(Centre(*holds[i]), static_cast<int>(i) + 1); }
  void HoldAll() {
    for (std::size_t i = 0; i < holds.size(); ++i) Hold(i);
  }
  void LetAll() {
    for (std::size_t i = 0; i < holds.size(); ++i) Let(i);
  }
  // Requests raised over `count` frames.
  int RequestsOver(int count) {
    const int before = g_requests;
    frames.RunFrames(count);
    return g_requests - before;
  }
};

TEST(CheatPanelActivator, OneTapShortOpensNothingAndTheLastTapArmsTheHold) {
  Gesture g(2);
  g.Tap(CheatPanelActivator::ActivateTaps - 1);
  g.HoldAll();
  EXPECT_EQ(g.RequestsOver(3), 0);
  g.LetAll();
  g.frames.Step();

  g.Tap(1);
  EXPECT_EQ(CheatPanelActivator::ActivationTaps(), CheatPanelActivator::ActivateTaps);
  EXPECT_EQ(g.RequestsOver(2), 0) << "armed, but nothing held";
  g.HoldAll();
  // once a frame for as long as both are held, from the frame the holds arrive in
  EXPECT_EQ(g.RequestsOver(3), 3);
}

TEST(CheatPanelActivator, ReleasingAnyOneHoldStopsTheRequestsAndHoldingItAgainResumesThem) {
  for (std::size_t released = 0; released < 3; ++released) {
    Gesture g(3);
    g.Tap(CheatPanelActivator::ActivateTaps);
    g.HoldAll();
    ASSERT_EQ(g.RequestsOver(2), 2);
    g.Let(released);
    EXPECT_EQ(g.RequestsOver(3), 0) << "hold " << released << " let go";
    EXPECT_FALSE(g.holds[released]->Active());
    g.Hold(released);
    EXPECT_EQ(g.RequestsOver(2), 2);
  }
}

TEST(CheatPanelActivator, WithoutHoldButtonsTheArmedActivatorRequestsEveryFrame) {
  Gesture g(0);
  EXPECT_EQ(g.RequestsOver(3), 0);
  g.Tap(CheatPanelActivator::ActivateTaps - 1);
  EXPECT_EQ(g.RequestsOver(3), 0);
  g.Tap(1);
  EXPECT_EQ(g.RequestsOver(5), 5);
  EXPECT_TRUE(CheatPanelActivator::CheckButtonsActive({}));
}

TEST(CheatPanelActivator, TapsOnEveryActivatorCountTogetherAndAreNeverReset) {
  Gesture first(0);
  // a second activator with a button of its own, in another scene
  Gesture second(0, {0, -400});
  CheatPanelActivator::ResetActivationTapsForTests();
  first.Tap(4);
  second.Tap(CheatPanelActivator::ActivateTaps - 4);
  EXPECT_EQ(CheatPanelActivator::ActivationTaps(), CheatPanelActivator::ActivateTaps);
  // the first scene is armed by the second's taps
  EXPECT_EQ(first.RequestsOver(2), 2);
  first.Tap(3);
  EXPECT_EQ(CheatPanelActivator::ActivationTaps(), CheatPanelActivator::ActivateTaps + 3);
}

TEST(CheatButton, ActiveWhilePressedOrHoveredAndNotOnceReleasedOrLeft) {
  Gesture g(1);
  CheatButton& hold = *g.holds[0];
  const Vector2 on = g.Centre(hold);
  const Vector2 off{on.x, on.y - 400};
  struct Step {
    PointerKind kind;
    void (InputSystem::*event)(Vector2, int);
    Vector2 at;
    bool active;
  };
  const Step steps[] = {
      {PointerKind::Touch, &InputSystem::PointerPress, on, true},
      {PointerKind::Touch, &InputSystem::PointerRelease, on, false},  // a finger lifts: released and gone
      {PointerKind::Mouse, &InputSystem::PointerMove, on, true},      // a mouse comes over it
      {PointerKind::Mouse, &InputSystem::PointerMove, off, false},    // and leaves
      {PointerKind::Mouse, &InputSystem::PointerPress, on, true},
      {PointerKind::Mouse, &InputSystem::PointerRelease, on, false},  // released while still over it
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    g.input.SetKind(steps[i].kind);
    (g.input.*steps[i].event)(steps[i].at, 0);
    g.frames.Step();
    EXPECT_EQ(hold.Active(), steps[i].active) << "step " << i;
  }
}

}  // namespace
}  // namespace vials
