#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/preferences_setup.h"
#include "platform/desktop/desktop_session.h"
#include "platform/input/capsule_collider.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render/camera_component.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace vials {

namespace {

// Until the input dispatcher is connected here, a press on one of the demo's glasses lifts its
// tube (and a second press puts it back), so a click through the window can be seen.
// TODO(lead): replace with the input dispatcher's sink once it lands.
DesktopInput DemoInput(Scene& scene) {
  auto size = std::make_shared<std::pair<int, int>>(WindowSettings::DEFAULT_WIDTH, WindowSettings::DEFAULT_HEIGHT);
  DesktopInput input;
  input.resize = [size](int width, int height) { *size = {width, height}; };
  input.press = [&scene, size](Vector2 pixel) {
    Camera* camera = Camera::Main(scene);
    if (camera == nullptr) return;
    const Point2 world = camera->View(size->first, size->second).ScreenToWorld({pixel.x, pixel.y});
    for (int t = 0; t < 3; ++t) {
      SceneObject* glass = scene.Find("Tube" + std::to_string(t) + "/Glass");
      auto* collider = glass != nullptr ? glass->GetComponent<CapsuleCollider>() : nullptr;
      if (collider == nullptr || !collider->Contains({static_cast<float>(world.x), static_cast<float>(world.y), 0})) continue;
      Node& tube = *glass->GetNode().Parent();
      Vector3 at = tube.LocalPosition();
      at.y = at.y > -2.0F ? -2.0F : -1.4F;
      tube.SetLocalPosition(at);
    }
  };
  return input;
}

// Puts the in-memory store back when play ends, however it ends: the preference file closes.
struct PreferencesClose {
  ~PreferencesClose() { Preferences::Install(nullptr); }
};

}  // namespace

int RunPlay(const Options& options) {
  if (!options.positional.empty()) throw UsageError("play takes no arguments (see vials --help)");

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

  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  Resources::SetRoot(AssetsDir(options));
  InstallPreferences(options, /*useDefaultFile=*/true);
  PreferencesClose closePreferences;

  // Made after the session, so it goes before it: its sources leave the sound device first.
  std::unique_ptr<GameHost> host = std::make_unique<DemoScene>();
  session->SetInput(DemoInput(host->GetScene()));

  if (options.benchFrames) {
    const BenchReport report = session->RunBench(host->GetScene(), *options.benchFrames);
    std::cout << report.Json() << std::endl;
  } else {
    session->Run(host->GetScene());
  }
  host.reset();
  session.reset();
  return 0;
}

}  // namespace vials
