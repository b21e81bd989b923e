#pragma once
// FrameRunner: drives a scene at a fixed frame time, with no window and no wall clock. Tests,
// scripts and tools step time through it; nothing in them sleeps.

#include <cstdint>

namespace vials {

class Scene;

class FrameRunner {
 public:
  static constexpr double DEFAULT_FRAME_TIME = 1.0 / 60.0;

  explicit FrameRunner(Scene& scene, double frameTime = DEFAULT_FRAME_TIME);

  double FrameTime() const { return m_frameTime; }
  // A frame time of 0 or less, or NaN, is an argument-out-of-range error.
  void SetFrameTime(double seconds);

  // Runs `count` frames (none when count <= 0).
  void RunFrames(int count);
  // Runs whole frames until at least `seconds` have passed since the call; returns how many.
  int RunSeconds(double seconds);
  // Runs frames until `done` is true or `maxFrames` ran; returns whether `done` became true.
  template <typename Predicate>
  bool RunUntil(Predicate done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void Step();

 private:
  Scene& m_scene;
  double m_frameTime;
};

}  // namespace vials
