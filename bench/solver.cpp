// The solver over fixed sets of generated levels: the median and the worst time per level and
// the states searched per second, for the smallest row (4 colours of 4), level 110 (9 of 6) and
// the random 9-colour rows from 111 on.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "generation/level_assets.h"
#include "generation/model_controller.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"
#include "solver/solver.h"

namespace {

constexpr int LEVELS_PER_SET = 10000;

// Levels `numbers` in turn, from a fixed seed.
std::vector<vials::LevelModel> LevelSet(const std::vector<int>& numbers) {
  vials::Resources::SetRoot(VIALS_SOURCE_ASSETS);
  vials::ModelController controller;
  controller.SetColors(vials::LevelAssets::LoadPalette());
  vials::Random::Seed(1);
  std::vector<vials::LevelModel> levels;
  levels.reserve(LEVELS_PER_SET);
  for (int i = 0; i < LEVELS_PER_SET; ++i) {
    levels.push_back(controller.GenerateModel(numbers[static_cast<std::size_t>(i) % numbers.size()]));
  }
  return levels;
}

void SolveSet(benchmark::State& state, const std::vector<vials::LevelModel>& levels) {
  vials::Solver solver;
  vials::SolveResult result;
  std::vector<double> micros(levels.size());
  std::int64_t states = 0;
  std::int64_t unsolved = 0;
  double total = 0;
  for (auto _ : state) {
    states = 0;
    unsolved = 0;
    total = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      solver.Solve(levels[i], vials::Solver::DEFAULT_STATE_BUDGET, result);
      const auto end = std::chrono::steady_clock::now();
      micros[i] = std::chrono::duration<double, std::micro>(end - start).count();
      total += micros[i];
      states += result.states;
      unsolved += result.status == vials::SolveStatus::Solved ? 0 : 1;
      benchmark::DoNotOptimize(result.moves.data());
    }
  }
  std::vector<double> sorted = micros;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["worst_us"] = *std::max_element(micros.begin(), micros.end());
  state.counters["states_per_s"] = static_cast<double>(states) / (total * 1e-6);
  state.counters["states_per_level"] = static_cast<double>(states) / static_cast<double>(levels.size());
  state.counters["not_solved"] = static_cast<double>(unsolved);
  state.counters["levels"] = static_cast<double>(levels.size());
}

void Rows4x4(benchmark::State& state) {
  static const std::vector<vials::LevelModel> levels = LevelSet({3});
  SolveSet(state, levels);
}

void Level110(benchmark::State& state) {
  static const std::vector<vials::LevelModel> levels = LevelSet({110});
  SolveSet(state, levels);
}

// 113 and 114 are the 9-colour rows of the first cycle of four; D and Q are drawn per level.
void Random9Colours(benchmark::State& state) {
  static const std::vector<vials::LevelModel> levels = LevelSet({113, 114});
  SolveSet(state, levels);
}

BENCHMARK(Rows4x4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Level110)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Random9Colours)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
