// The game in a page: the same scene as the window, on the browser's backends. The page calls
// in through the exported functions below: pointer events, resizes, and the test hook that
// runs a script on the game shown (window.vials.script in vials_page.js).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "game/analytics_setup.h"
#include "game/game_host.h"
#include "app/options.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"
#include "platform/web/web_preference_store.h"
#include "platform/web/web_session.h"
#include "platform/ui/safe_area.h"

namespace {

struct Game {
  std::unique_ptr<vials::WebSession> session;
  std::unique_ptr<vials::GameHost> host;
  std::unique_ptr<vials::InputSystem> input;
};
Game* g_game = nullptr;

char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// kind 0 press, 1 release, 2 move, 3 leave; frame pixels from the picture's top-left corner.
void vials_pointer(int kind, double x, double y, int pointerId) {
  if (g_game == nullptr) return;
  const vials::Vector2 pixel{static_cast<float>(x), static_cast<float>(y)};
  switch (kind) {
    case 0: g_game->input->PointerPress(pixel, pointerId); break;
    case 1: g_game->input->PointerRelease(pixel, pointerId); break;
    case 2: g_game->input->PointerMove(pixel, pointerId); break;
    default: g_game->input->PointerLeave(pointerId); break;
  }
}

void vials_resize(int width, int height) {
  if (g_game == nullptr) return;
  g_game->session->Resize(width, height);
  g_game->input->SetFrameSize(g_game->session->Width(), g_game->session->Height());
}

// The screen's safe-area insets, picture pixels (the page reads env(safe-area-inset-*)).
void vials_insets(double top, double right, double bottom, double left) {
  vials::SafeArea::Set({static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom),
                        static_cast<float>(left)});
}

// Runs script lines on the game shown, at 60 frames a second of game time, and returns the
// trace as JSON lines (the caller frees it). The page's own frames wait meanwhile. A seed of 0
// or more reseeds the random source first, as `vials script --seed N` does.
char* vials_script(const char* text, double seed) {
  if (g_game == nullptr) return Copy("");
  std::ostringstream out;
  try {
    if (seed >= 0) vials::Random::Seed(static_cast<std::uint64_t>(seed));
    vials::Scene& scene = g_game->host->GetScene();
    vials::FrameRunner frames(scene);
    vials::ScriptRunner runner(*g_game->host, frames, out, g_game->session->Width(), g_game->session->Height());
    runner.SetPointerDriver(vials::InputPointerDriver(scene, *g_game->input));
    try {
      runner.Run(vials::ParseScript(text));
    } catch (const vials::ScriptError& error) {
      runner.PrintError(error.what(), error.Line());
    }
  } catch (const std::exception& error) {
    out << R"({"kind":"error","message":")" << error.what() << "\"}\n";
  }
  return Copy(out.str());
}

// The page has started its audio at the player's first tap.
void vials_audio_ready() { vials::Log::Info("sound on"); }

}  // extern "C"

int main() {
  vials::Random::SeedFromClock();
  vials::Options options;
  options.command = "play";
  options.assets = "/assets";
  vials::Resources::SetRoot(options.assets);
  vials::Preferences::Install(std::make_shared<vials::WebPreferenceStore>());
  vials::Localization::Current().LoadDirectory(vials::Resources::Root() / "locales");
  vials::Localization::Current().SelectFromSystem();

  static Game game;
  game.session = std::make_unique<vials::WebSession>();
  game.host = vials::MakeGameHost(options, vials::WindowVariant(options));
  // Analytics stay in the page: nothing is written and nothing leaves it.
  vials::AddAnalyticsSetup(game.host->GetScene(), /*writeFiles=*/false);
  game.input = std::make_unique<vials::InputSystem>(game.session->Width(), game.session->Height());
  game.input->SetKind(vials::PointerKind::Touch);
  game.input->Install(game.host->GetScene());
  g_game = &game;
  game.session->Run(game.host->GetScene());
  return 0;
}
