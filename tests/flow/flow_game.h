#pragma once
// The game (the balls game unless asked for the liquid one) as the flow tests drive it: the whole scene on an in-memory preference store,
// a headless frame runner, clicks through the input system at a script target's hit centre, and
// the trace collected as JSON lines.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/game_scene.h"
#include "core/event_trace.h"
#include "flow/ui_controller.h"
#include "generation/app_settings.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/base/trace.h"

namespace vials::testing {

class FlowGame {
 public:
  static constexpr int WIDTH = 1080;
  static constexpr int HEIGHT = 1920;

  // `prepare` runs on the fresh store before the scene is built (a stored level, a switch).
  template <typename Prepare>
  explicit FlowGame(Prepare prepare, BallsSceneOptions options = {}, GameVariant variant = GameVariant::Balls) {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    Localization::Current().LoadDirectory(Resources::Root() / "locales");
    Localization::Current().SelectLocale("en");
    prepare(m_prefs.Store());  // not traced: only what the game does is
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      nlohmann::json line = fields;
      line["kind"] = kind;
      trace.push_back(std::move(line));
    });
    host = std::make_unique<GameScene>(variant, options);
    input.Install(host->GetScene());
    frames = std::make_unique<FrameRunner>(host->GetScene());
  }
  explicit FlowGame(BallsSceneOptions options = {}) : FlowGame([](PreferenceStore&) {}, options) {}

  ~FlowGame() {
    frames.reset();
    host.reset();
    Trace::SetObserver(nullptr);
    // process-wide switches the flow sets
    Haptics::SetActive(true);
    AudioDevice::Current().ResumeAll();
  }

  // The game quits and starts again on the same store, as a relaunch would find it.
  void Relaunch(BallsSceneOptions options = {}, GameVariant variant = GameVariant::Balls) {
    frames.reset();
    host.reset();
    host = std::make_unique<GameScene>(variant, options);
    input.Install(host->GetScene());
    frames = std::make_unique<FrameRunner>(host->GetScene());
  }

  UiController& Flow() { return host->Flow(); }
  PreferenceStore& Store() { return m_prefs.Store(); }

  // Whether the target resolves to something on screen now.
  bool Has(const std::string& target) {
    SceneObject* object = host->ResolveTarget(target);
    return object != nullptr && HitAreaCentre(host->GetScene(), *object, WIDTH, HEIGHT).has_value();
  }
  // A press and release at the target's hit centre, delivered in the next frame.
  void Click(const std::string& target) {
    SceneObject* object = host->ResolveTarget(target);
    ASSERT_NE(object, nullptr) << target;
    const auto centre = HitAreaCentre(host->GetScene(), *object, WIDTH, HEIGHT);
    ASSERT_TRUE(centre.has_value()) << target;
    input.Click(*centre);
    frames->Step();
  }
  void Wait(double seconds) { frames->RunSeconds(seconds); }

  // The level is won as the skip button would win it.
  void Win() {
    SkipLevelEvent skip;
    RaiseTraced(skip);
  }

  // Trace lines of `kind` whose fields include every field of `match`.
  std::vector<nlohmann::json> Lines(const std::string& kind, const nlohmann::json& match = nlohmann::json::object()) const {
    std::vector<nlohmann::json> found;
    for (const auto& line : trace) {
      if (line.value("kind", "") != kind) continue;
      bool all = true;
      for (auto it = match.begin(); it != match.end(); ++it) all = all && line.contains(it.key()) && line[it.key()] == it.value();
      if (all) found.push_back(line);
    }
    return found;
  }
  std::size_t Count(const std::string& kind, const nlohmann::json& match = nlohmann::json::object()) const {
    return Lines(kind, match).size();
  }

  std::vector<nlohmann::json> trace;
  std::unique_ptr<GameScene> host;
  InputSystem input{WIDTH, HEIGHT};
  std::unique_ptr<FrameRunner> frames;

 private:
  ScopedMemoryPreferences m_prefs;
};

}  // namespace vials::testing
