#include "platform/desktop/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.h"

namespace vials {

double FramePacer::FrameRate(int screenRefreshRate, int targetFrameRate) {
  double rate = screenRefreshRate > 0 ? screenRefreshRate : 60.0;
  if (targetFrameRate > 0) rate = std::min(rate, static_cast<double>(targetFrameRate));
  return rate;
}

double FramePacer::BeginFrame(double now, double frameRate) {
  m_period = 1.0 / (frameRate > 0.0 && std::isfinite(frameRate) ? frameRate : 60.0);
  double frameTime = m_period;
  if (!m_started) {
    m_started = true;
    m_deadline = now + m_period;
  } else {
    frameTime = std::clamp(now - m_lastBegin, 0.0, FrameClock::MAX_FRAME_TIME);
    // Late by more than a frame (a stall, a dragged window): start the rhythm again from here
    // instead of running frames back to back to catch up.
    m_deadline = now - m_deadline > m_period ? now + m_period : m_deadline + m_period;
  }
  m_lastBegin = now;
  return frameTime;
}

double FramePacer::SleepBeforePresent(double now, bool vsync, bool capped) const {
  if (vsync && !capped && m_presentWaits) return 0.0;
  const double wake = m_deadline - (vsync ? VSYNC_SLACK : 0.0);
  return std::max(0.0, wake - now);
}

double FramePacer::IdleWait(int stillFrames, std::optional<double> nextTimer) {
  if (stillFrames < STILL_FRAMES_BEFORE_IDLE) return 0.0;
  double wait = FrameClock::MAX_FRAME_TIME;
  if (nextTimer && !(*nextTimer >= wait)) wait = *nextTimer > 0.0 ? *nextTimer : 0.0;  // NaN: now
  return wait;
}

void FramePacer::PresentTook(double seconds) { m_presentWaits = seconds > WAITING_PRESENT_SHARE * m_period; }

}  // namespace vials
