// The hint's search on the largest boards the game shows: 12 tubes of 6 (a level of 9 colours
// with its two empty tubes and the extra tube), at the start and after a few random moves. The
// hint walks PlayerAidsController::STATES_PER_FRAME states a frame; reported are the worst and
// median time of one frame's slice (what a frame pays), and the median and worst time and
// frames until the hint is found.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "core/tube_controller.h"
#include "flow/player_aids_controller.h"
#include "generation/level_assets.h"
#include "generation/model_controller.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"
#include "solver/solver.h"

namespace {

constexpr int BOARDS = 400;

// Level 113's boards with the extra tube, each after `moves` random moves onto legal targets.
std::vector<vials::LevelModel> Boards(int moves) {
  vials::Resources::SetRoot(VIALS_SOURCE_ASSETS);
  vials::ModelController controller;
  controller.SetColors(vials::LevelAssets::LoadPalette());
  vials::Random::Seed(1);
  std::mt19937 pick(2);
  vials::TubeController rules;
  std::vector<vials::LevelModel> boards;
  for (int b = 0; b < BOARDS; ++b) {
    vials::LevelModel level = controller.GenerateModel(113);
    vials::TubeModel extra;
    extra.SetSegmentTargetCount(level.TubeSegmentsCount());
    level.Tubes().push_back(extra);
    for (int m = 0; m < moves; ++m) {
      std::vector<std::pair<std::size_t, std::size_t>> legal;
      for (std::size_t i = 0; i < level.Tubes().size(); ++i) {
        for (std::size_t j = 0; j < level.Tubes().size(); ++j) {
          if (i != j && !rules.IsFilled(level.Tubes()[i]) &&
              rules.CanMoveSegment(&level.Tubes()[i], &level.Tubes()[j])) {
            legal.emplace_back(i, j);
          }
        }
      }
      if (legal.empty()) break;
      const auto [i, j] = legal[pick() % legal.size()];
      rules.MoveSegment(&level.Tubes()[i], &level.Tubes()[j]);
    }
    boards.push_back(std::move(level));
  }
  return boards;
}

void HintSearch(benchmark::State& state) {
  const std::vector<vials::LevelModel> boards = Boards(static_cast<int>(state.range(0)));
  vials::Solver solver;
  vials::SolveResult result;
  std::vector<double> slices;
  std::vector<double> totals;
  std::vector<double> frames;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    slices.clear();
    totals.clear();
    frames.clear();
    for (const vials::LevelModel& board : boards) {
      const auto begin = Clock::now();
      solver.Begin(board);
      int count = 0;
      do {
        const auto start = Clock::now();
        solver.Continue(vials::PlayerAidsController::STATES_PER_FRAME, result);
        slices.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++count;
      } while (result.status == vials::SolveStatus::Unknown && solver.Walking() &&
               result.states < vials::PlayerAidsController::STATE_LIMIT);
      totals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      frames.push_back(count);
      benchmark::DoNotOptimize(result.moves.data());
    }
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["slice_median_ms"] = median(slices);
  state.counters["slice_worst_ms"] = *std::max_element(slices.begin(), slices.end());
  state.counters["hint_median_ms"] = median(totals);
  state.counters["hint_worst_ms"] = *std::max_element(totals.begin(), totals.end());
  state.counters["frames_median"] = median(frames);
  state.counters["frames_worst"] = *std::max_element(frames.begin(), frames.end());
}

}  // namespace

// At the start of the level, after 12 random moves and after 60 (many of those boards lost: the
// search then walks every state it can reach).
BENCHMARK(HintSearch)->Arg(0)->Arg(12)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
