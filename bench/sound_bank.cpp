// Making every game sound at start-up: it sits between launch and the first frame.
#include <benchmark/benchmark.h>

#include "audio/sound_bank.h"

namespace {

void BM_MakeSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    vials::SoundBank bank;
    benchmark::DoNotOptimize(bank.MusicClips().front()->Samples().data());
  }
}
BENCHMARK(BM_MakeSoundBank)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
