#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/bench_moves.h"
#include "game/game_scene.h"
#include "game/demo_scene.h"
#include "game/analytics_setup.h"
#include "game/developer_tools.h"
#include "game/locale_setup.h"
#include "app/options.h"
#include "game/preferences_setup.h"
#include "generation/app_settings.h"
#include "platform/desktop/desktop_session.h"
#include "platform/input/input_system.h"
#include "platform/base/log.h"
#include "platform/services/preferences.h"
#include "platform/base/data_folder.h"
#include "platform/base/random.h"
#include "platform/render/screen_capture.h"
#include "platform/services/resources.h"
#include "platform/scene/scene.h"

namespace vials {

namespace {

// The level the performance targets are set for: many tubes, a long board.
constexpr int BENCH_LEVEL = 111;
// The level the idle measurement sits on: the first, where only the tutorial's hand moves.
constexpr int IDLE_LEVEL = 1;

// The window's input, into the pointer dispatcher. On the desktop the pointer is a mouse: it
// stays over what it hovers after a release.
DesktopInput InputFor(InputSystem& input) {
  DesktopInput sink;
  sink.press = [&input](Vector2 pixel) { input.PointerPress(pixel); };
  sink.release = [&input](Vector2 pixel) { input.PointerRelease(pixel); };
  sink.move = [&input](Vector2 pixel) { input.PointerMove(pixel); };
  sink.leave = [&input] { input.PointerLeave(); };
  sink.text = [&input](const std::string& utf8) { input.TypeText(utf8); };
  sink.backspace = [&input] { input.PressKey(EditKey::Backspace); };
  sink.enter = [&input] { input.PressKey(EditKey::Enter); };
  sink.resize = [&input](int width, int height) { input.SetFrameSize(width, height); };
  return sink;
}

// Puts the in-memory store back when play ends, however it ends: the preference file closes.
struct PreferencesClose {
  ~PreferencesClose() { Preferences::Install(nullptr); }
};

// Promo screenshots go to --screenshots DIR, else the game's data folder.
std::filesystem::path PromoFolder(const Options& options) {
  if (options.screenshots) return *options.screenshots;
  const std::filesystem::path data = UserDataFolder();
  return data.empty() ? std::filesystem::path(".") : data / "promo";
}

}  // namespace

int RunPlay(const Options& options) {
  if (!options.positional.empty()) throw UsageError("play takes no arguments (see vials --help)");

  // The language first: a wrong --locale is told before any window opens.
  Resources::SetRoot(AssetsDir(options));
  InstallLocale(options, /*followSystem=*/true);

  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  std::unique_ptr<DesktopSession> session;
  try {
    session = std::make_unique<DesktopSession>(settings);
  } catch (const NoDisplayError& error) {
    std::fprintf(stderr, "vials: %s; to play without a window, run a script: vials script FILE (see vials --help)\n",
                 error.what());
    return 2;
  }

  // A benchmark measures the same work on every run: the board it deals comes from its seed.
  const std::optional<std::uint64_t> seed =
      options.benchFrames ? std::optional(options.seed.value_or(BenchMoves::DEFAULT_SEED)) : options.seed;
  if (seed) {
    Random::Seed(*seed);
  } else {
    Random::SeedFromClock();
  }
  PreferencesClose closePreferences;
  const bool bench = options.benchFrames || options.benchIdle;
  if (bench && !options.prefs) {
    // A benchmark plays on a store of its own: it never moves a player's progress.
    InstallPreferences(options, /*useDefaultFile=*/false);
    AppSettings::SetLevelNumber(options.benchIdle ? IDLE_LEVEL : BENCH_LEVEL);
  } else {
    InstallPreferences(options, /*useDefaultFile=*/true);
  }
  // Made after the session, so they go before it: the scene's sources leave the sound device
  // first, and the input system outlives no scene it is installed on.
  std::unique_ptr<GameHost> host = MakeGameHost(options, WindowVariant(options));
  // The player's analytics files; a benchmark run leaves no record.
  if (!options.demo) AddAnalyticsSetup(host->GetScene(), /*writeFiles=*/!bench);
  const Letterbox& picture = session->Window().Picture();
  InputSystem input(picture.width, picture.height);
  input.SetKind(PointerKind::Mouse);
  input.Install(host->GetScene());
  DesktopInput sink = InputFor(input);
  // F3: the developer's frame-rate label.
  sink.functionKey = [&host](int number) {
    if (DeveloperTools* tools = host->Tools(); tools != nullptr && number == 3) tools->ToggleFrameRate();
  };
  session->SetInput(std::move(sink));
  ScreenCapture::Install([&session](const std::string& path) { session->WriteFrame(path); }, PromoFolder(options));

  if (options.benchFrames) {
    std::optional<BenchMoves> moves;
    if (auto* game = dynamic_cast<GameScene*>(host.get())) {
      moves.emplace(*game, input);
      session->SetFrameHook([&moves](std::int64_t frame) { moves->Frame(frame); });
    }
    BenchReport report = session->RunBench(host->GetScene(), *options.benchFrames);
    session->SetFrameHook({});
    report.seed = *seed;
    report.moves = moves ? static_cast<int>(moves->Moves().size()) : 0;
    std::cout << report.Json() << std::endl;
  } else if (options.benchIdle) {
    std::cout << session->RunIdle(host->GetScene(), *options.benchIdle).Json() << std::endl;
  } else {
    session->Run(host->GetScene());
  }
  ScreenCapture::Uninstall();
  session->SetInput({});
  session->SetFrameHook({});
  host.reset();
  session.reset();
  return 0;
}

}  // namespace vials
