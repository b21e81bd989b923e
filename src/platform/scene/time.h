#pragma once
// The frame clock. Each scene owns a FrameClock; `Time` reads the clock of the scene that runs
// (the one most recently created or stepped), so tests with scenes of their own never share a
// clock. Before any frame: frame 0, no time elapsed, a frame time of 0.

#include <cstdint>

namespace vials {

// One scene's clock: advanced once per frame by the scene, read through `Time`.
class FrameClock {
 public:
  // The longest frame time the desktop backend passes on (a stall is not a leap in the game).
  static constexpr double MAX_FRAME_TIME = 0.1;

  // Starts the next frame.
  void Advance(double deltaTime);

  float DeltaTime() const { return static_cast<float>(m_deltaTime); }
  double Elapsed() const { return m_elapsed; }
  std::int64_t FrameCount() const { return m_frameCount; }

  int TargetFrameRate() const { return m_targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
  int ScreenRefreshRate() const { return m_screenRefreshRate; }
  void SetScreenRefreshRate(int hertz) { m_screenRefreshRate = hertz; }

  // This clock becomes the one `Time` reads.
  void MakeCurrent();
  // When this clock is the current one, `Time` falls back to a clock at rest.
  void Release();

 private:
  double m_deltaTime = 0.0;
  double m_elapsed = 0.0;
  std::int64_t m_frameCount = 0;
  int m_targetFrameRate = -1;    // -1: the backend paces frames by the screen
  int m_screenRefreshRate = 60;  // set by the backend; the headless screen runs at 60 Hz
};

// The running scene's frame clock, for game code.
class Time {
 public:
  // This frame's time in seconds (headless: fixed; desktop: measured, at most 0.1 s).
  static float DeltaTime() { return Current().DeltaTime(); }
  // Game time in seconds: the sum of the frame times so far, this frame's included.
  static double Elapsed() { return Current().Elapsed(); }
  // Frames begun so far; 1 during the first frame.
  static std::int64_t FrameCount() { return Current().FrameCount(); }

  static int TargetFrameRate() { return Current().TargetFrameRate(); }
  static void SetTargetFrameRate(int framesPerSecond) { Current().SetTargetFrameRate(framesPerSecond); }
  static int ScreenRefreshRate() { return Current().ScreenRefreshRate(); }
  static void SetScreenRefreshRate(int hertz) { Current().SetScreenRefreshRate(hertz); }

  static FrameClock& Current();
};

}  // namespace vials
