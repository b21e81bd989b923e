// One frame of each game on level 111 (8 or 9 colours of 6 segments, 10 or 11 tubes) with two
// moves in flight and a burst: update plus draw at 1080 × 1920. New moves are tapped (outside
// the timing) whenever the last ones have landed, so every timed frame animates. In the liquid
// game the two moves are two pours, each with its own proxies and stream.

#include <benchmark/benchmark.h>

#include "game/game_scene.h"
#include "generation/app_settings.h"
#include "generation/model_controller.h"
#include "interaction/tube_explosion_controller.h"
#include "interaction/tube_selection_view.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/services/localization.h"
#include "platform/scene/node.h"
#include "platform/services/preferences.h"
#include "platform/base/random.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/services/resources.h"
#include "platform/scene/scene_object.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "presentation/tube_views.h"

namespace vials {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

void BoardFrameLevel111(benchmark::State& state, GameVariant variant) {
  Random::Seed(111);
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  Localization::Current().LoadDirectory(Resources::Root() / "locales");
  ScopedMemoryPreferences prefs;
  AppSettings::SetLevelNumber(111);

  GameScene game(variant, GameSceneOptions{});
  Scene& scene = game.GetScene();
  InputSystem input(WIDTH, HEIGHT);
  input.Install(scene);
  FrameRunner frames(scene);
  SceneDrawer drawer;
  FrameSurface frame(WIDTH, HEIGHT);
  frames.RunFrames(2);

  SceneObject* selectionObject = scene.Find("Selection");
  auto* selection = selectionObject->GetComponent<TubeSelectionView>();
  auto* explosion = selectionObject->GetComponent<TubeExplosionController>();
  const auto& tubes = game.View().Tubes();
  const int count = static_cast<int>(tubes.size());

  auto tap = [&](int index) {
    if (auto centre = HitAreaCentre(scene, tubes[static_cast<std::size_t>(index)]->Button()->Object(), WIDTH, HEIGHT)) {
      input.Click(*centre);
    }
    frames.Step();
  };
  // From the starting layout: the tops of the first two tubes into the two empty ones.
  auto* levelController = scene.Find("Level")->GetComponent<LevelController>();
  auto startMoves = [&] {
    levelController->RestartLevel(111);
    frames.Step();
    tap(0), tap(count - 2), tap(1), tap(count - 1);
    explosion->SetupExplosion(Color(0.9F, 0.3F, 0.4F, 1), tubes[2]->Top());
  };
  startMoves();
  drawer.Draw(scene, frame);  // the first frame fills the caches

  int inFlight = 0;
  for (auto _ : state) {
    if (selection->MovesInFlight() < 2) {
      state.PauseTiming();
      frames.RunUntil([&] { return selection->MovesInFlight() == 0; }, 600);
      startMoves();
      state.ResumeTiming();
    }
    inFlight += selection->MovesInFlight();
    frames.Step();
    drawer.Draw(scene, frame);
    benchmark::DoNotOptimize(frame.Surface());
  }
  state.counters["moves_in_flight"] = benchmark::Counter(inFlight, benchmark::Counter::kAvgIterations);
}
void BM_BoardFrameLevel111(benchmark::State& state) { BoardFrameLevel111(state, GameVariant::Balls); }
void BM_BoardFrameLevel111Liquid(benchmark::State& state) { BoardFrameLevel111(state, GameVariant::Liquid); }
BENCHMARK(BM_BoardFrameLevel111)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFrameLevel111Liquid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vials

BENCHMARK_MAIN();
