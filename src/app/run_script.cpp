/*
 * Runs a script against a game scene without a window and writes the results to standard output.
 * The random source, resources, preferences and locale are set up before the host is built; the
 * input system, the frame runner and the script runner are then wired to that host's scene. The
 * script text is read first but parsed last, when there is a runner to report a bad line.
 */
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/demo_scene.h"
#include "app/analytics_setup.h"
#include "app/locale_setup.h"
#include "app/options.h"
#include "app/preferences_setup.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_field.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/wall_clock.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

// Takes in the whole script at once; `-` means standard input. A file is opened in binary, so a
// `\r` stays in the text and is left for ParseScript to trim.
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

// 2000-01-01 00:00:00 plus `seconds`.
LocalDateTime SeededMoment(double seconds) {
  using namespace std::chrono;
  // The cast drops the fraction of a second: 86461.9 becomes 86461, one day and 61 seconds, which
  // gives 2000-01-02 00:01:01.
  const sys_seconds moment = sys_days{year{2000} / January / 1} + std::chrono::seconds(static_cast<long long>(seconds));
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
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
  // Scripts read the same words on every machine: English unless --locale names another.
  InstallLocale(options, /*followSystem=*/false);

  // A size of 0, the default without --size, falls back to a portrait picture.
  const int width = options.width > 0 ? options.width : 1080;
  const int height = options.height > 0 ? options.height : 1920;

  std::unique_ptr<GameHost> host = MakeGameHost(options, ScriptVariant(options));
  Scene& scene = host->GetScene();
  // A script never touches the player's data: its analytics go to the trace only.
  if (!options.demo) AddAnalyticsSetup(scene, /*writeFiles=*/false);
  InputSystem input(width, height);
  input.Install(scene);
  FrameRunner frames(scene, 1.0 / options.fps);
  ScriptRunner runner(*host, frames, std::cout, width, height);
  runner.SetCaptureFolder(options.screenshots.value_or("."));
  // A seeded script repeats exactly, the names of its screenshots too: its wall clock starts at
  // 2000-01-01 00:00:00 and runs with the game's time.
  if (options.seed) WallClock::SetSource([&scene] { return SeededMoment(scene.Clock().Elapsed()); });
  // Declared after `host`, so it is destroyed first, on an exception too: the clock source refers
  // to the scene and must be gone before it.
  struct ClockReset {
    ~ClockReset() { WallClock::SetSource({}); }
  } clockReset;
  runner.SetPointerDriver({
      .press = [&](const Vector2& pixel) { input.PointerPress(pixel); },
      .release = [&](const Vector2& pixel) { input.PointerRelease(pixel); },
      .hitCentre = [&](SceneObject& target) { return HitAreaCentre(scene, target, width, height); },
      .type =
          [](SceneObject& target, const std::string& text) {
            // Text goes straight to the field, not through `input`; false tells the runner that
            // the target has no InputField.
            auto* field = target.GetComponent<InputField>();
            if (field == nullptr) return false;
            field->SubmitText(text);
            return true;
          },
  });

  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text);
  } catch (const ScriptError& error) {
    // No command has run yet; the error line and the status are those of a command that fails.
    runner.PrintError(error.what(), error.Line());
    return 2;
  }
  return runner.Run(commands);
}

}  // namespace vials
