#pragma once
// FramePacer: when frames begin and how long each one lasts, on the window's clock. Frames aim
// at the display's refresh rate, capped by the frame clock's target frame rate when one is set.
// Where the present waits for the display's refresh (vsync) that wait paces the frames; where
// it does not (no compositor, a virtual display, a hidden window, a rate capped below the
// display's) the loop sleeps until the frame's deadline. Times are seconds on a monotonic clock.
//
// Idle: once frames have changed nothing on screen for a while, the loop stops running them at
// the display's rate and waits for input instead, at most until the scene's next timer and never
// longer than the longest frame (so game time keeps up with the wall clock and whatever runs
// every frame still runs, ten times a second). The first frame that changes anything brings
// the full rate back.

#include <optional>

namespace vials {

class FramePacer {
 public:
  // with vsync the sleep ends this early, so the present still meets the refresh it aims at
  static constexpr double VSYNC_SLACK = 0.002;
  // a present that returns faster than this share of a frame did not wait for the display
  static constexpr double WAITING_PRESENT_SHARE = 0.25;

  // Unchanged frames in a row after which the loop idles: half a second at 60 Hz.
  static constexpr int STILL_FRAMES_BEFORE_IDLE = 30;

  // Frames a second to aim at: the display's (60 when it does not say), capped by a target
  // above 0.
  static double FrameRate(int screenRefreshRate, int targetFrameRate);

  // A frame begins at `now`: its frame time, the time since the previous frame began, between
  // 0 and FrameClock::MAX_FRAME_TIME; the first frame lasts one period.
  double BeginFrame(double now, double frameRate);
  // Seconds to sleep before presenting this frame (0 when it is late). `vsync`: the renderer
  // presents in step with the display's refresh; `capped`: the frame rate is below the display's.
  double SleepBeforePresent(double now, bool vsync, bool capped) const;
  // How long the last present took, to learn whether it waits for the display.
  void PresentTook(double seconds);

  // Seconds to wait for input before the next frame begins: 0 until `stillFrames` unchanged
  // frames in a row, then until the next timer (seconds from now; none: no timer), at most
  // FrameClock::MAX_FRAME_TIME.
  static double IdleWait(int stillFrames, std::optional<double> nextTimer);

  double Period() const { return m_period; }
  double NextDeadline() const { return m_deadline; }

 private:
  bool m_started = false;
  double m_lastBegin = 0.0;
  double m_deadline = 0.0;  // when the next frame should begin
  double m_period = 1.0 / 60.0;
  bool m_presentWaits = false;
};

}  // namespace vials
