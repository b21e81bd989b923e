#pragma once
// DesktopSession: one run of the game in a window. It opens the window, the sound output
// (SDL2_mixer; silent with one log line where there is none) and the controller haptics, runs a
// scene's frames until the player quits, and puts every device back when it goes.
//
// One frame: when frames have changed nothing for a while, wait for input or the scene's next
// timer (see FramePacer); measure the frame time (clamped to FrameClock::MAX_FRAME_TIME), read
// SDL's events into the DesktopInput sink, advance the audio and haptics clocks, Scene::Step
// (whose drawer hook paints what changed with the SceneDrawer), upload it, wait for the frame's
// turn and present the changed rectangles (a frame that changed nothing presents nothing). F12 writes the last presented frame as a PNG into $VIALS_SCREENSHOT_DIR when it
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
  std::uint64_t seed = 0;  // the random source's, which dealt the board the frames played
  int moves = 0;           // moves the frames played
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

// What `--bench-idle` prints: the process's CPU time per second of wall time over a stretch of
// frames with no input, and how many frames ran and were presented meanwhile.
struct IdleReport {
  double seconds = 0.0;
  double cpuPerSecond = 0.0;  // 1.0: one core busy all the time
  int frames = 0;
  int presentedFrames = 0;
  std::string renderer;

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

  // Runs frames as in play, untouched, for `seconds` after the first one, and measures the CPU
  // time they take.
  IdleReport RunIdle(Scene& scene, double seconds);

  DesktopWindow& Window() { return *m_window; }
  // Writes the frame on screen (the last one presented, at the picture's pixel size) as a PNG;
  // throws ImageFileError when it cannot. The screen capture service's writer in the window.
  void WriteFrame(const std::string& path) const;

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
