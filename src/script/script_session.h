#pragma once
// ScriptSession: the scene the options ask for, played headless by scripts — its input, its
// frame runner and a script runner whose trace goes to `out`. `vials script` runs one script
// on a session; a caller may run several in turn on the same scene (the state carries on).
// The preference store, the random seed, the assets folder and the string tables are the
// caller's to set first.

#include <iosfwd>
#include <memory>
#include <string>

#include "game/session_options.h"

namespace vials {

class FrameRunner;
class GameHost;
class InputSystem;
class ScriptRunner;

class ScriptSession {
 public:
  ScriptSession(const Options& options, std::ostream& out);
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Parses the whole text first, then runs it; 0, or 2 after an error line.
  int Run(const std::string& text);

 private:
  std::unique_ptr<GameHost> m_host;
  std::unique_ptr<InputSystem> m_input;
  std::unique_ptr<FrameRunner> m_frames;
  std::unique_ptr<ScriptRunner> m_runner;
};

}  // namespace vials
