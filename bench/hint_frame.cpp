// One frame of level 1 with its tap hint pressing beside the first tube, and of level 2 with its
// colour panel: update plus draw at 1080 x 1920. The hand changes size every frame of its press,
// so this is where a picture drawn afresh for each new size would show.

#include <benchmark/benchmark.h>

#include "game/game_scene.h"
#include "flow/ui_controller.h"
#include "generation/app_settings.h"
#include "platform/headless/frame_runner.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

void BM_TutorialHintFrame(benchmark::State& state) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  Localization::Current().LoadDirectory(Resources::Root() / "locales");
  Localization::Current().SelectLocale("en");
  ScopedMemoryPreferences prefs;
  AppSettings::SetLevelNumber(static_cast<int>(state.range(0)));

  BallsScene game;
  FrameRunner frames(game.GetScene());
  SceneDrawer drawer;
  FrameSurface frame(1080, 1920);
  frames.RunFrames(2);
  if (game.Flow().Hint() == nullptr) state.SkipWithError("no hint on screen");
  // One whole press first, so every size the hand takes has been drawn once.
  for (int i = 0; i < 80; ++i) {
    frames.Step();
    drawer.Draw(game.GetScene(), frame);
  }
  for (auto _ : state) {
    frames.Step();
    drawer.Draw(game.GetScene(), frame);
  }
}
BENCHMARK(BM_TutorialHintFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vials

BENCHMARK_MAIN();
