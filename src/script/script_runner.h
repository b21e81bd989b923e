#pragma once
// Runs a parsed script on a game host, headless, printing the trace as one JSON object a line
// ({"frame":N,"kind":...}). A command that cannot run prints an `error` line naming its script
// line and stops the script (exit status 2).

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "script/script.h"
#include <nlohmann/json.hpp>

#include "platform/base/math.h"

namespace vials {

class FrameRunner;
class GameHost;
class SceneObject;
class SceneDrawer;

// How the runner reaches the pointer: press and release at frame pixels, through the same
// path a backend uses, and the pixel centre of an object's hit area.
struct PointerDriver {
  std::function<void(const Vector2& pixel)> press;
  std::function<void(const Vector2& pixel)> release;
  std::function<std::optional<Vector2>(SceneObject& target)> hitCentre;
  // Sets an input field's text and ends its edit; false when the target is no input field.
  std::function<bool(SceneObject& target, const std::string& text)> type;
};

class InputSystem;
class Scene;

// The pointer through `input` on `scene`, at the input's frame size; `type` fills input fields.
PointerDriver InputPointerDriver(Scene& scene, InputSystem& input);

class ScriptRunner {
 public:
  ScriptRunner(GameHost& host, FrameRunner& frames, std::ostream& out, int width, int height);
  ~ScriptRunner();

  void SetPointerDriver(PointerDriver driver) { m_pointer = std::move(driver); }
  // Where the game's own screen captures (the promo tool's) go; the runner is their screen.
  void SetCaptureFolder(const std::string& folder);

  // Returns the exit status: 0, or 2 after an error line.
  int Run(const std::vector<ScriptCommand>& commands);
  // Prints an error line for a script that did not parse.
  void PrintError(const std::string& message, int line);

 private:
  void Execute(const ScriptCommand& command);
  SceneObject& Target(const ScriptCommand& command);
  Vector2 Centre(SceneObject& target, const ScriptCommand& command);
  void Print(const std::string& kind, const nlohmann::json& fields);
  void DrawFrame(const std::string& path);

  GameHost& m_host;
  FrameRunner& m_frames;
  std::ostream& m_out;
  int m_width;
  int m_height;
  PointerDriver m_pointer;
  std::unique_ptr<SceneDrawer> m_drawer;  // made at the first screenshot; keeps its caches
};

}  // namespace vials
