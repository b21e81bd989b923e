// The solver over fixed sets of generated levels: the median and the worst time per level and
// the states searched per second, for the smallest row (4 colours of 4), level 110 (9 of 6) and
// the random 9-colour rows from 111 on; and the bytes of a walk on a level far past any budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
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

// A hand-made level far past any budget: 60 colours dealt into 60 tubes of 5, with 4 empty ones.
// The walk ends when its bytes (DEFAULT_BYTE_BUDGET) are spent: the time that takes, the states
// it reached and the most bytes held.
void SixtyColours(benchmark::State& state) {
  vials::LevelModel level;
  std::vector<vials::Color> segments;
  for (int c = 0; c < 60; ++c) {
    const vials::Color colour{static_cast<float>(c % 4) / 3, static_cast<float>(c / 4 % 4) / 3, static_cast<float>(c / 16) / 3, 1};
    for (int k = 0; k < 5; ++k) segments.push_back(colour);
  }
  std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
  for (int t = 0; t < 64; ++t) {
    vials::TubeModel tube;
    tube.SetSegmentTargetCount(5);
    for (int k = 0; t < 60 && k < 5; ++k) tube.Segments().emplace_back(segments[static_cast<std::size_t>(5 * t + k)]);
    level.Tubes().push_back(std::move(tube));
  }
  level.SetTubeSegmentsCount(5);
  level.SetTargetTubes(60);
  vials::SolveResult result;
  std::size_t peak = 0;
  for (auto _ : state) {
    vials::Solver solver;
    solver.Solve(level, vials::Solver::DEFAULT_STATE_BUDGET, result);
    peak = solver.PeakBytes();
  }
  state.counters["states"] = static_cast<double>(result.states);
  state.counters["peak_mb"] = static_cast<double>(peak) / (1 << 20);
  state.counters["budget_mb"] = static_cast<double>(vials::Solver::DEFAULT_BYTE_BUDGET) / (1 << 20);
}

BENCHMARK(Rows4x4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Level110)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Random9Colours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SixtyColours)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
