// GenerateModel for the smallest and the largest rows of the level table.

#include <benchmark/benchmark.h>

#include "generation/level_assets.h"
#include "generation/model_controller.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace {

void GenerateModel(benchmark::State& state) {
  vials::Resources::SetRoot(VIALS_SOURCE_ASSETS);
  vials::ModelController controller;
  controller.SetColors(vials::LevelAssets::LoadPalette());
  const int level = static_cast<int>(state.range(0));
  vials::Random::Seed(1);
  for (auto _ : state) {
    vials::LevelModel model = controller.GenerateModel(level);
    benchmark::DoNotOptimize(model.Tubes().data());
  }
  state.SetLabel(level == 3 ? "L4 F4 (smallest)" : "L6 F9 (largest)");
}

// Level 3: 4 colours of 4 segments. Level 102: 9 colours of 6 segments, pairs at depth 2.
BENCHMARK(GenerateModel)->Arg(3)->Arg(102)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
