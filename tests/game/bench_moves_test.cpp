// The move driver of `vials play --bench-frames`, stepped headless as the window steps it: on
// the benchmark's level of both games, a move is in flight in every frame, through wins and
// the restarts that follow, and one seed gives one sequence of moves.

#include "game/bench_moves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flow/flow_game.h"
#include "interaction/tube_selection_view.h"
#include "platform/base/random.h"

namespace vials {
namespace {

using testing::FlowGame;

constexpr int BENCH_LEVEL = 111;

struct BenchRun {
  std::vector<BenchMoves::Move> moves;
  int restarts = 0;
  std::vector<std::int64_t> stillFrames;  // frames whose step moved nothing
};

// `frames` frames of the level, each begun by the driver as the window's frame hook does.
BenchRun PlayBench(GameVariant variant, std::uint64_t seed, int frames) {
  Random::Seed(seed);
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, BENCH_LEVEL); }, {}, variant);
  BenchMoves driver(*game.host, game.input);
  BenchRun run;
  for (std::int64_t frame = 1; frame <= frames; ++frame) {
    driver.Frame(frame);
    const int before = game.host->Selection().MovesInFlight();
    game.frames->Step();
    const int after = game.host->Selection().MovesInFlight();
    // Frame 1 lays the board out; from then on each step carries a move on, or starts one.
    if (frame > 1 && before == 0 && after == 0) run.stillFrames.push_back(frame);
  }
  run.moves = driver.Moves();
  run.restarts = driver.Restarts();
  return run;
}

struct Case {
  GameVariant variant;
  int frames;  // enough for the level to be won at least once: a pour takes longer than a ball
};

class BenchMovesTest : public ::testing::TestWithParam<Case> {};

TEST_P(BenchMovesTest, AMoveIsInFlightInEveryFrameThroughWinsAndRestarts) {
  const BenchRun run = PlayBench(GetParam().variant, BenchMoves::DEFAULT_SEED, GetParam().frames);
  EXPECT_TRUE(run.stillFrames.empty()) << run.stillFrames.size() << " still frames, the first " << run.stillFrames.front();
  EXPECT_GE(run.restarts, 1) << "the level was won and started again";
}

TEST_P(BenchMovesTest, OneSeedGivesOneSequence) {
  const BenchRun first = PlayBench(GetParam().variant, 7, 1500);
  const BenchRun again = PlayBench(GetParam().variant, 7, 1500);
  ASSERT_FALSE(first.moves.empty());
  EXPECT_EQ(first.moves, again.moves);
}

INSTANTIATE_TEST_SUITE_P(Variants, BenchMovesTest,
                         ::testing::Values(Case{GameVariant::Balls, 4000}, Case{GameVariant::Liquid, 12000}),
                         [](const auto& info) { return info.param.variant == GameVariant::Balls ? "Balls" : "Liquid"; });

}  // namespace
}  // namespace vials
