#pragma once
// DesktopSession: one run of the game in a window. It opens the window, the sound output
// (SDL2_mixer; silent with one log line where there is none) and the controller haptics, runs a
// scene's frames until the player quits, and puts every device back when it goes.
//
// One frame: measure the frame time (clamped to FrameClock::MAX_FRAME_TIME), read SDL's events
// into the DesktopInput sink, advance the audio and haptics clocks, Scene::Step (whose drawer
// hook paints the frame with the SceneDrawer), upload the frame, wait for the frame's turn and
// present it. F12 writes the last presented frame as a PNG into $VIALS_SCREENSHOT_DIR when it
// is set. Escape or the window's close button ends the run.
//
//   DesktopSession session(WindowSettings{});     // throws NoDisplayError
//   session.SetInput(dispatcherSink);
//   session.Run(host.GetScene());

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/desktop_input.h"
#include "platform/desktop/desktop_window.h"

namespace vials {

class Scene;

// What `--bench-frames` prints: medians over the frames of each part of a frame's own work, in
// milliseconds, and the process's peak resident set and time to its first presented frame.
struct BenchReport {
  int frames = 0;
  double frameMs = 0.0;   // update + draw + upload, the median of the sums
  double updateMs = 0.0;  // Scene::Step without the drawing, with the audio and haptics clocks
  double drawMs = 0.0;    // the SceneDrawer painting the frame
  double uploadMs = 0.0;  // upload (texture path) and present (presents do not wait for vsync here)
  double peakRssMb = 0.0;
  double firstFrameMs = 0.0;  // from the program's start to the first present
  std::string renderer;         // "window-surface", or the texture path's SDL renderer
  double paintedFraction = 0.0;  // the median share of the picture painted per frame
  int pictureWidth = 0;
  int pictureHeight = 0;

  // one JSON object on one line
  std::string Json() const;
};

class DesktopSession {
 public:
  explicit DesktopSession(const WindowSettings& settings);
  // Replaces the audio and haptics devices with silent ones, then closes the window and SDL.
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Where the player's input goes (the input dispatcher). Empty members drop their events.
  void SetInput(DesktopInput input);
  // Called at the start of every frame, before the scene steps, with the frame's number from 1.
  void SetFrameHook(std::function<void(std::int64_t frame)> hook) { m_frameHook = std::move(hook); }

  // Runs frames until Escape or the close button.
  void Run(Scene& scene);
  // Runs `frames` frames as fast as they go (no pacing, no vsync), each one display period of
  // game time, and measures them.
  BenchReport RunBench(Scene& scene, int frames);

  DesktopWindow& Window() { return *m_window; }

 private:
  struct Samples;

  // false when the player asked to quit
  bool Frame(Scene& scene, bool bench, Samples* samples);
  void FitFrame();
  void WriteScreenshot();

  std::unique_ptr<DesktopWindow> m_window;
  struct Loop;
  std::unique_ptr<Loop> m_loop;
  std::function<void(std::int64_t)> m_frameHook;
};

}  // namespace vials
