#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/preferences_setup.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/headless/frame_runner.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace vials {

namespace {

std::string ReadScript(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageError("cannot read the script " + path);
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int RunScript(const Options& options) {
  if (options.positional.size() != 1) throw UsageError("script needs one FILE (or - for standard input)");
  const std::string text = ReadScript(options.positional[0]);

  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  Resources::SetRoot(AssetsDir(options));
  InstallPreferences(options, /*useDefaultFile=*/false);

  const int width = options.width > 0 ? options.width : 1080;
  const int height = options.height > 0 ? options.height : 1920;

  std::unique_ptr<GameHost> host = std::make_unique<DemoScene>();
  FrameRunner frames(host->GetScene(), 1.0 / options.fps);
  ScriptRunner runner(*host, frames, std::cout, width, height);

  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text);
  } catch (const ScriptError& error) {
    runner.PrintError(error.what(), error.Line());
    return 2;
  }
  return runner.Run(commands);
}

}  // namespace vials
