/*
 * Builds a headless game session from the options and plays script text on it. The constructor
 * wires host, input, frame runner and script runner around one scene, which later runs share. With
 * a seed, the wall clock follows that scene's elapsed time until the session is destroyed.
 */
#include "script/script_session.h"

#include <chrono>
#include <ostream>

#include "game/analytics_setup.h"
#include "game/game_host.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "platform/headless/frame_runner.h"
#include "platform/base/wall_clock.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// 2000-01-01 00:00:00 plus `seconds`.
LocalDateTime SeededMoment(double seconds) {
  using namespace std::chrono;
  // The cast drops fractions of a second: 90.7 gives 00:01:30.
  const sys_seconds moment = sys_days{year{2000} / January / 1} + std::chrono::seconds(static_cast<long long>(seconds));
  // Flooring to days splits date from time: 90061 seconds give 2000-01-02 and leave 01:01:01.
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

}  // namespace

ScriptSession::ScriptSession(const Options& options, std::ostream& out) {
  // Each side falls back on its own: 720 by 0 becomes 720 by 1920.
  const int width = options.width > 0 ? options.width : 1080;
  const int height = options.height > 0 ? options.height : 1920;

  m_host = MakeGameHost(options, ScriptVariant(options));
  Scene& scene = m_host->GetScene();
  // A script never touches the player's data: its analytics go to the trace only.
  if (!options.demo) AddAnalyticsSetup(scene, /*writeFiles=*/false);
  m_input = std::make_unique<InputSystem>(width, height);
  m_input->Install(scene);
  m_frames = std::make_unique<FrameRunner>(scene, 1.0 / options.fps);
  m_runner = std::make_unique<ScriptRunner>(*m_host, *m_frames, out, width, height);
  m_runner->SetCaptureFolder(options.screenshots.value_or("."));
  // A seeded script repeats exactly, the names of its screenshots too: its wall clock starts at
  // 2000-01-01 00:00:00 and runs with the game's time.
  if (options.seed) WallClock::SetSource([&scene] { return SeededMoment(scene.Clock().Elapsed()); });
  m_runner->SetPointerDriver(InputPointerDriver(scene, *m_input));
}

// The seeded clock source refers to the scene, so it is removed here, before the members and the
// scene are destroyed.
ScriptSession::~ScriptSession() { WallClock::SetSource({}); }

int ScriptSession::Run(const std::string& text) {
  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text);
  } catch (const ScriptError& error) {
    // No command has run yet, so a syntax error even on the last line leaves the scene as it was.
    m_runner->PrintError(error.what(), error.Line());
    return 2;
  }
  return m_runner->Run(commands);
}

}  // namespace vials
