/*
 * Generates one level `count` times and prints each result as JSON. The random source is seeded
 * once, before the loop, so a seed repeats the whole series and each round goes on from where the
 * last one left the sequence.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "app/options.h"
#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "platform/base/errors.h"
#include "platform/services/preferences.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

// Demands exactly one positional argument; `command` only fills in the message and its example.
int LevelArgument(const Options& options, const char* command) {
  if (options.positional.size() != 1) {
    throw UsageError(std::string(command) + " takes one level number, such as: vials " + command + " 57");
  }
  return ParseInt(options.positional[0], "the level number");
}

}  // namespace

int RunGenerate(const Options& options) {
  const int level = LevelArgument(options, "generate");
  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  Resources::SetRoot(AssetsDir(options));
  // Generating saves the layout: never into a player's file.
  Preferences::Install(std::make_shared<MemoryPreferenceStore>());

  ModelController controller;
  controller.SetColors(LevelAssets::LoadPalette());
  controller.SetTutorials(LevelAssets::LoadTutorials());
  for (int i = 0; i < options.count; ++i) {
    try {
      controller.Generate(level);
    } catch (const ArgumentOutOfRangeError& error) {
      // A level number the generator rejects counts as a wrong argument, so it ends the run like
      // other usage errors.
      throw UsageError(std::string(error.what()));
    }
    std::puts(WriteLevelJson(controller.Level()).c_str());
  }
  return 0;
}

}  // namespace vials
