#include "platform/headless/frame_runner.h"

#include <cmath>

#include "platform/services/audio.h"
#include "platform/base/errors.h"
#include "platform/scene/scene.h"

namespace vials {

namespace {
// as for routine waits: the sum of fixed frame times drifts by a few ulps
constexpr double TIME_TOLERANCE = 1e-6;
}

FrameRunner::FrameRunner(Scene& scene, double frameTime) : m_scene(scene), m_frameTime(DEFAULT_FRAME_TIME) {
  SetFrameTime(frameTime);
}

void FrameRunner::SetFrameTime(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) throw ArgumentOutOfRangeError("seconds", "The frame time must be positive.");
  m_frameTime = seconds;
}

// The silent device's positions advance with the frame clock, before the frame runs.
void FrameRunner::Step() {
  AudioDevice::Current().Advance(m_frameTime);
  m_scene.Step(m_frameTime);
}

void FrameRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

int FrameRunner::RunSeconds(double seconds) {
  const double end = m_scene.Clock().Elapsed() + seconds;
  int frames = 0;
  while (m_scene.Clock().Elapsed() + TIME_TOLERANCE < end) {
    Step();
    ++frames;
  }
  return frames;
}

}  // namespace vials
