// The game flow's dialogs on the balls scene: opening and closing the settings menu (a template
// cloned and destroyed, with its frame), and drawing a frame of the congratulations with both
// confetti crackers in full flight at 1080 x 1920. Target: a menu opening well under a frame
// (16 ms), and the congratulations frame under 16 ms once the caches are warm.
//
//   build/bench_flow_dialogs --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "game/game_scene.h"
#include "core/event_trace.h"
#include "flow/ui_controller.h"
#include "platform/headless/frame_runner.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

void Prepare() {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  Localization::Current().LoadDirectory(Resources::Root() / "locales");
  Localization::Current().SelectLocale("en");
}

void BM_OpenAndCloseMenu(benchmark::State& state) {
  Prepare();
  ScopedMemoryPreferences prefs;
  BallsScene game(BallsSceneOptions{});
  FrameRunner frames(game.GetScene());
  frames.RunFrames(2);
  for (auto _ : state) {
    game.Flow().ShowMenu();
    frames.Step();
    game.Flow().Menu()->OnClosed();
    frames.Step();
  }
}
BENCHMARK(BM_OpenAndCloseMenu)->Unit(benchmark::kMicrosecond);

void BM_CongratulationsFrame(benchmark::State& state) {
  Prepare();
  ScopedMemoryPreferences prefs;
  BallsScene game(BallsSceneOptions{});
  FrameRunner frames(game.GetScene());
  frames.RunFrames(2);
  SkipLevelEvent skip;
  RaiseTraced(skip);
  frames.RunSeconds(1.5);  // the dialog is up and the confetti in the air
  FrameSurface frame(1080, 1920);
  SceneDrawer drawer;
  drawer.Draw(game.GetScene(), frame);
  for (auto _ : state) {
    frames.Step();
    drawer.Draw(game.GetScene(), frame);
  }
}
// 90 frames: the confetti stays in the air for all of them.
BENCHMARK(BM_CongratulationsFrame)->Unit(benchmark::kMillisecond)->Iterations(90);

}  // namespace
}  // namespace vials

BENCHMARK_MAIN();
