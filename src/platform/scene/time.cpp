/*
 * Advances a scene's frame clock and keeps one process-wide pointer to the clock that `Time`
 * reads, with a shared resting clock standing in while none is current.
 */
#include "platform/scene/time.h"

namespace vials {

namespace {
FrameClock& RestingClock() {
  static FrameClock clock;
  return clock;
}

FrameClock*& CurrentClock() {
  static FrameClock* clock = nullptr;
  return clock;
}
}  // namespace

void FrameClock::Advance(double deltaTime) {
  m_deltaTime = deltaTime > 0.0 ? deltaTime : 0.0;
  m_elapsed += m_deltaTime;
  ++m_frameCount;
}

void FrameClock::MakeCurrent() { CurrentClock() = this; }

void FrameClock::Release() {
  // A clock that another has since replaced leaves the newer one in place.
  if (CurrentClock() == this) CurrentClock() = nullptr;
}

FrameClock& Time::Current() {
  FrameClock* clock = CurrentClock();
  return clock != nullptr ? *clock : RestingClock();
}

}  // namespace vials
