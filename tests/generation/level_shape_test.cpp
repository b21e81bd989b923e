// Every parameter set the table gives, over many seeds: the generated level always has the
// shape of a playable board (and, through GenerateModel, is proven solvable).

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "generation/level_assets.h"
#include "generation/level_generator.h"
#include "generation/level_params.h"
#include "generation/model_controller.h"
#include "level_checks.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int SEEDS = 1000;  // the sanitizer build is some twenty times slower
#else
constexpr int SEEDS = 10000;
#endif

// One case per distinct parameter set of levels 1 to 110, plus 111 to 114 (which draw D and Q).
std::vector<int> RepresentativeLevels() {
  std::vector<int> levels;
  std::set<std::tuple<int, int, int, int>> seen;
  for (int n = 1; n <= 110; ++n) {
    const LevelParams p = GenerateLevelParams(n);
    if (seen.insert({p.levels, p.filledTubes, p.dupLevel, p.dupQuantity}).second) levels.push_back(n);
  }
  for (int n = 111; n <= 114; ++n) levels.push_back(n);
  return levels;
}

class LevelShape : public ::testing::TestWithParam<int> {};

TEST_P(LevelShape, HoldsFullTubesOfDistinctPaletteColoursThenEmptyOnes) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  const std::vector<Color> palette = LevelAssets::LoadPalette();
  ModelController controller;
  controller.SetColors(palette);
  const int n = GetParam();

  for (int seed = 0; seed < SEEDS; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed) * 7919 + static_cast<std::uint64_t>(n));
    const LevelParams p = GenerateLevelParams(n);
    Random::Seed(static_cast<std::uint64_t>(seed) * 7919 + static_cast<std::uint64_t>(n));
    const LevelModel level = controller.GenerateModel(n);
    const std::string problem = testing::ShapeProblem(level, p, palette);
    ASSERT_EQ(problem, "") << "level " << n << ", seed " << seed;
  }
  const LevelGenerator& generator = controller.Generator();
  // The figures the shape and solvability guarantees rest on: how often a run had to be
  // redone because its shape was broken, and how often because it was not proven solvable.
  std::printf("level %d: %lld runs for %d levels, %lld retried, %lld refused as unsolvable, %lld mixing stalls\n", n,
              static_cast<long long>(generator.Runs()), SEEDS, static_cast<long long>(generator.Retries()),
              static_cast<long long>(generator.Refused()), static_cast<long long>(generator.StalledPasses()));
  EXPECT_EQ(generator.Runs(), SEEDS + generator.Retries() + generator.Refused());
}

INSTANTIATE_TEST_SUITE_P(EveryParameterSet, LevelShape, ::testing::ValuesIn(RepresentativeLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace vials
