// The UI's share of a frame in a game-sized scene: 60 tube views with a collider each, a game
// canvas of 6 buttons and labels, and a dialog canvas of 40 controls (a grid of pictures).
// - BM_PointerTap: one press and release in a frame, hitting a tube below the canvases (the
//   worst case: every UI element is tested first). Target: well under 0.1 ms.
// - BM_IdleDispatch: the pointer step of a frame without events. Target: nothing measurable.
// - BM_CollectUi: collecting the draw commands of the whole scene, UI included.
//
//   build/bench_ui_input --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "platform/input/capsule_collider.h"
#include "platform/input/input_system.h"
#include "platform/render/camera_component.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vials {
namespace {

class Tap : public Component, public PointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

struct GameScene {
  Scene scene;
  InputSystem input;
  Tap* tube = nullptr;

  GameScene() {
    scene.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 60; ++i) {
      SceneObject& view = scene.CreateObject("Tube");
      view.GetNode().SetLocalPosition({-4.0F + 0.8F * static_cast<float>(i % 10), -3.0F + 1.2F * static_cast<float>(i / 10), 0});
      SceneObject& glass = scene.CreateObject("Glass", &view.GetNode());
      glass.AddComponent<CapsuleCollider>()->SetRadius(0.3F);
      Tap* tap = glass.AddComponent<Tap>();
      if (i == 34) tube = tap;
    }
    SceneObject& game = scene.CreateUiObject("Game");
    game.AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
      SceneObject& button = scene.CreateUiObject("Button", &game.GetNode());
      button.GetNode().AsRect()->SetAnchoredPosition({150.0F * static_cast<float>(i), 850});
      button.AddComponent<Image>();
      button.AddComponent<Button>();
      SceneObject& label = scene.CreateUiObject("Label", &button.GetNode());
      label.AddComponent<Text>()->SetText("Label");
    }
    SceneObject& dialogs = scene.CreateUiObject("Dialogs");
    dialogs.AddComponent<Canvas>()->SetSortOrder(10);
    SceneObject& grid = scene.CreateUiObject("Grid", &dialogs.GetNode());
    grid.GetNode().AsRect()->SetSizeDelta({900, 300});
    grid.GetNode().AsRect()->SetAnchoredPosition({540, 1700});
    grid.AddComponent<GridLayoutGroup>()->SetConstraint(GridConstraint::FixedColumnCount, 10);
    for (int i = 0; i < 40; ++i) {
      SceneObject& item = scene.CreateUiObject("Item", &grid.GetNode());
      item.AddComponent<Image>();
      item.AddComponent<Button>();
    }
    input.Install(scene);
    scene.Step(1.0 / 60.0);
  }
};

void BM_PointerTap(benchmark::State& state) {
  GameScene game;
  const auto centre = HitAreaCentre(game.scene, game.tube->Object(), 1080, 1920);
  for (auto _ : state) {
    game.input.Click(*centre);
    game.input.Dispatch(game.scene);
  }
  if (game.tube->clicks == 0) state.SkipWithError("the tap missed the tube");
}
BENCHMARK(BM_PointerTap);

void BM_IdleDispatch(benchmark::State& state) {
  GameScene game;
  for (auto _ : state) game.input.Dispatch(game.scene);
}
BENCHMARK(BM_IdleDispatch);

void BM_CollectUi(benchmark::State& state) {
  GameScene game;
  SceneDrawer drawer;
  for (auto _ : state) benchmark::DoNotOptimize(drawer.Collect(game.scene, 1080, 1920));
}
BENCHMARK(BM_CollectUi);

}  // namespace
}  // namespace vials
BENCHMARK_MAIN();
