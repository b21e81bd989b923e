/*
 * Wires a game to a script. The constructor builds the host, installs input in its scene, then
 * makes the frame runner and the script runner on top of them and gives the latter its pointer
 * callbacks. Run parses the text and hands the commands to that runner.
 */
#include "app/script_session.h"

#include <ostream>

#include "app/analytics_setup.h"
#include "app/game_host.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_field.h"

namespace vials {

ScriptSession::ScriptSession(const Options& options, std::ostream& out) {
  // Each side falls back alone: width 540 with height 0 gives 540 x 1920.
  const int width = options.width > 0 ? options.width : 1080;
  const int height = options.height > 0 ? options.height : 1920;

  m_host = MakeGameHost(options);
  Scene& scene = m_host->GetScene();
  // A script never touches the player's data: its analytics go to the trace only.
  if (!options.demo) AddAnalyticsSetup(scene, /*writeFiles=*/false);
  m_input = std::make_unique<InputSystem>(width, height);
  m_input->Install(scene);
  m_frames = std::make_unique<FrameRunner>(scene, 1.0 / options.fps);
  m_runner = std::make_unique<ScriptRunner>(*m_host, *m_frames, out, width, height);
  // The callbacks outlive this constructor, so they refer to the input system and scene objects,
  // which must exist whenever the runner calls them.
  InputSystem& input = *m_input;
  m_runner->SetPointerDriver({
      .press = [&input](const Vector2& pixel) { input.PointerPress(pixel); },
      .release = [&input](const Vector2& pixel) { input.PointerRelease(pixel); },
      .hitCentre = [&scene, width, height](SceneObject& target) { return HitAreaCentre(scene, target, width, height); },
      .type =
          [](SceneObject& target, const std::string& text) {
            auto* field = target.GetComponent<InputField>();
            if (field == nullptr) return false;
            field->SubmitText(text);
            return true;
          },
  });
}

ScriptSession::~ScriptSession() = default;

int ScriptSession::Run(const std::string& text) {
  std::vector<ScriptCommand> commands;
  try {
    // The whole script is parsed first, so an error on its last line means no command runs.
    commands = ParseScript(text);
  } catch (const ScriptError& error) {
    m_runner->PrintError(error.what(), error.Line());
    return 2;
  }
  return m_runner->Run(commands);
}

}  // namespace vials
