#pragma once
// RumbleSequencer: plays haptic requests as a game controller's rumble. A request becomes a
// list of steps (motor strengths for so long); the first step starts at once, the others as
// the frame loop's time reaches them. A new request replaces whatever still plays, as a phone's
// haptic engine does. The motor is a function, so the timing can be tested without a
// controller.

#include <functional>
#include <vector>

#include "platform/services/haptics.h"

namespace vials {

struct RumbleStep {
  double seconds = 0.0;
  float lowFrequency = 0.0F;   // 0..1, the heavy motor
  float highFrequency = 0.0F;  // 0..1, the light one
};

class RumbleSequencer {
 public:
  // a repeating pattern stops after this long
  static constexpr double MAX_PATTERN_SECONDS = 5.0;
  static constexpr double MAX_CONTINUOUS_SECONDS = 5.0;
  // the plain vibrate
  static constexpr RumbleStep VIBRATE{0.4, 0.7F, 0.7F};

  // Runs the motors at these strengths for `milliseconds` (0 strengths: stop).
  using Motor = std::function<void(float lowFrequency, float highFrequency, int milliseconds)>;

  explicit RumbleSequencer(Motor motor) : m_motor(std::move(motor)) {}

  // Replaces what plays; an empty list plays nothing and leaves what plays alone.
  void Play(std::vector<RumbleStep> steps);
  // Moves the sequencer's time on by the frame time; starts the steps that are due.
  void Advance(double seconds);
  // Stops the motors and drops the steps left.
  void Stop();
  bool IsPlaying() const { return m_next < m_steps.size() || m_time < m_end; }

  // the steps of each kind of request
  static std::vector<RumbleStep> ForTransient(HapticType type);
  static std::vector<RumbleStep> ForContinuous(const ContinuousHaptic& effect);
  // The controller pattern when it has steps, else the phone waveform, else the transient
  // of the older-device type.
  static std::vector<RumbleStep> ForPattern(const HapticPattern& effect);

 private:
  void StartDue();

  Motor m_motor;
  std::vector<RumbleStep> m_steps;
  std::size_t m_next = 0;   // the first step not started
  double m_time = 0.0;      // since the request
  double m_nextStart = 0.0; // when m_steps[m_next] starts
  double m_end = 0.0;       // when the last step ends
};

}  // namespace vials
