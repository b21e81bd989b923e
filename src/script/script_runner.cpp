/*
 * Executes parsed commands one after another against a game host, writing trace events and command
 * results to one stream as JSON lines. Run hands each command to Execute, which advances frames,
 * drives the pointer through the replaceable PointerDriver, or asks the host for a dump. Failures
 * travel as CommandError up to Run, which prints the error line and stops. The runner registers
 * itself with Trace and, once a capture folder is set, with ScreenCapture; its destructor removes
 * both hooks.
 */
#include "script/script_runner.h"

#include <stdexcept>

#include "game/game_host.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/ui/input_field.h"
#include "platform/services/preferences.h"
#include "platform/render/frame_surface.h"
#include "platform/render/image_file.h"
#include "platform/render/screen_capture.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/base/trace.h"

namespace vials {

namespace {

// A command that cannot run; the runner turns it into an error line.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

// The returned functions hold references to `scene` and `input`, so both must outlive the driver.
PointerDriver InputPointerDriver(Scene& scene, InputSystem& input) {
  return {
      .press = [&input](const Vector2& pixel) { input.PointerPress(pixel); },
      .release = [&input](const Vector2& pixel) { input.PointerRelease(pixel); },
      .hitCentre =
          [&scene, &input](SceneObject& target) {
            // Uses the input system's frame size, so the centre is in the same pixel space that
            // press and release take.
            return HitAreaCentre(scene, target, input.FrameWidth(), input.FrameHeight());
          },
      .type =
          [](SceneObject& target, const std::string& text) {
            auto* field = target.GetComponent<InputField>();
            if (field == nullptr) return false;
            field->SubmitText(text);
            return true;
          },
  };
}

ScriptRunner::ScriptRunner(GameHost& host, FrameRunner& frames, std::ostream& out, int width, int height)
    : m_host(host), m_frames(frames), m_out(out), m_width(width), m_height(height) {
  // The observer captures `this`, so the destructor has to clear it before the runner goes away.
  Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) { Print(kind, fields); });
}

ScriptRunner::~ScriptRunner() {
  ScreenCapture::Uninstall();
  Trace::SetObserver({});
}

void ScriptRunner::SetCaptureFolder(const std::string& folder) {
  // This callback also captures `this`; the destructor's Uninstall ends its use.
  ScreenCapture::Install([this](const std::string& path) { DrawFrame(path); }, folder);
}

void ScriptRunner::DrawFrame(const std::string& path) {
  // Each picture gets a fresh surface, while the drawer is reused from one call to the next.
  FrameSurface frame(m_width, m_height);
  if (!m_drawer) m_drawer = std::make_unique<SceneDrawer>();
  m_drawer->Draw(m_host.GetScene(), frame);
  WritePngFile(frame.Surface(), path);
}

void ScriptRunner::Print(const std::string& kind, const nlohmann::json& fields) {
  nlohmann::ordered_json line;
  // An ordered object keeps insertion order, so frame and kind lead: a miss on "x" in frame 12
  // prints {"frame":12,"kind":"miss","target":"x"}. A field itself named frame or kind would
  // overwrite the value set here.
  line["frame"] = m_host.GetScene().Clock().FrameCount();
  line["kind"] = kind;
  // Anything but an object adds no fields, so callers must wrap arrays and plain values under a
  // key.
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  // Invalid UTF-8 is replaced; the default error handler would throw instead. Without indentation
  // each record stays on one line.
  m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed per line, so the output so far is out even if the run ends abruptly.
  m_out.flush();
}

void ScriptRunner::PrintError(const std::string& message, int line) {
  Print("error", {{"message", message}, {"line", line}});
}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& command : commands) {
    try {
      Execute(command);
    } catch (const CommandError& error) {
      PrintError(error.what(), command.line);
      return 2;
    }
  }
  return 0;
}

SceneObject& ScriptRunner::Target(const ScriptCommand& command) {
  SceneObject* object = m_host.ResolveTarget(command.target);
  if (object == nullptr) throw CommandError("unknown target \"" + command.target + "\"");
  return *object;
}

Vector2 ScriptRunner::Centre(SceneObject& target, const ScriptCommand& command) {
  // hitCentre is empty until a driver is set. It stands for the whole pointer here: press and
  // release are called without a check of their own, so a driver that supplies it must supply them
  // too.
  if (!m_pointer.hitCentre) throw CommandError("this scene takes no pointer input");
  std::optional<Vector2> centre = m_pointer.hitCentre(target);
  if (!centre) throw CommandError("target \"" + command.target + "\" has no hit area on screen");
  return *centre;
}

void ScriptRunner::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Frames:
      m_frames.RunFrames(command.frames);
      break;
    case Kind::Wait:
      m_frames.RunSeconds(command.seconds);
      break;
    case Kind::Click: {
      SceneObject& target = Target(command);
      const Vector2 at = Centre(target, command);
      // Both go in before the single Step, so a click costs one frame; separate press and release
      // commands take a frame each and can hold the pointer down.
      m_pointer.press(at);
      m_pointer.release(at);
      // the press and the release are delivered in the next frame's input step
      m_frames.Step();
      break;
    }
    case Kind::Tap: {
      // Random play taps whatever is named; what is not there now is a miss, in the same frame.
      SceneObject* target = m_host.ResolveTarget(command.target);
      // An unknown target, a scene without a pointer driver and an object without a hit area all
      // end as the same empty value, hence a miss.
      const std::optional<Vector2> at =
          target != nullptr && m_pointer.hitCentre ? m_pointer.hitCentre(*target) : std::nullopt;
      if (at) {
        m_pointer.press(*at);
        m_pointer.release(*at);
      } else {
        Print("miss", {{"target", command.target}});
      }
      // Steps after a miss too, so a tap takes one frame whatever it finds.
      m_frames.Step();
      break;
    }
    case Kind::Press:
    case Kind::Release: {
      SceneObject& target = Target(command);
      const Vector2 at = Centre(target, command);
      (command.kind == Kind::Press ? m_pointer.press : m_pointer.release)(at);
      m_frames.Step();
      break;
    }
    case Kind::Type: {
      SceneObject& target = Target(command);
      // A driver without a `type` function gives the same error as a target that is no input
      // field. No frame is stepped here, so a script needs a later command to advance the game.
      if (!m_pointer.type || !m_pointer.type(target, command.text)) {
        throw CommandError("target \"" + command.target + "\" is no input field");
      }
      break;
    }
    case Kind::DumpLevel: {
      std::optional<std::string> level = m_host.DumpLevel();
      if (!level) throw CommandError("this scene has no level");
      // Parsed in order, so the dump keeps the level JSON's field order.
      nlohmann::ordered_json line;
      // Built by hand because Print takes plain nlohmann::json, whose objects sort their keys.
      line["frame"] = m_host.GetScene().Clock().FrameCount();
      line["kind"] = "level";
      line["json"] = nlohmann::ordered_json::parse(*level);
      m_out << line.dump() << '\n';
      m_out.flush();
      break;
    }
    case Kind::DumpPrefs: {
      nlohmann::json values = nlohmann::json::object();
      for (const PreferenceEntry& entry : Preferences::Current().All()) {
        // Visiting the variant stores each value under its own type, so numbers stay numbers in
        // the JSON.
        std::visit([&](const auto& value) { values[entry.key] = value; }, entry.value);
      }
      Print("prefs-dump", {{"values", values}});
      break;
    }
    case Kind::DumpHint: {
      std::optional<nlohmann::json> hint = m_host.DumpHint();
      if (!hint) throw CommandError("this scene has no hints");
      // The hint's own fields land at the top level of the line, beside frame and kind.
      Print("hint", *hint);
      break;
    }
    case Kind::DumpLayout: {
      std::optional<nlohmann::json> layout = m_host.DumpLayout(m_width, m_height);
      if (!layout) throw CommandError("this scene has no layout to dump");
      Print("layout", *layout);
      break;
    }
    case Kind::DumpPour: {
      std::optional<nlohmann::json> pours = m_host.DumpPour(m_width, m_height);
      if (!pours) throw CommandError("this scene has no board");
      // Wrapped under one key, since Print copies only the members of an object.
      Print("pour", {{"pours", *pours}});
      break;
    }
    case Kind::Screenshot: {
      try {
        // Drawing or writing errors are rethrown as CommandError; otherwise they would pass
        // through Run without an error line.
        DrawFrame(command.text);
      } catch (const std::exception& error) {
        throw CommandError(error.what());
      }
      Print("screenshot", {{"path", command.text}});
      break;
    }
  }
}

}  // namespace vials
