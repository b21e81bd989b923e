/*
 * Prints the generation parameters of one level as five numbers on one line, from a seeded or
 * clock-seeded random source.
 */
#include <cstdio>
#include <string>

#include "app/options.h"
#include "generation/level_params.h"
#include "platform/base/random.h"

namespace vials {

int RunParams(const Options& options) {
  if (options.positional.size() != 1) throw UsageError("params takes one level number, such as: vials params 57");
  const int level = ParseInt(options.positional[0], "the level number");
  // Only numbers from 111 on draw; the seed makes those repeatable.
  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  const LevelParams p = GenerateLevelParams(level);
  // The numbers carry no labels, so whoever reads this line depends on their order.
  std::printf("%d %d %d %d %d\n", p.levels, p.filledTubes, p.emptyTubes, p.dupLevel, p.dupQuantity);
  return 0;
}

}  // namespace vials
