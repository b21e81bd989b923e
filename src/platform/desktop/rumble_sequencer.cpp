#include "platform/desktop/rumble_sequencer.h"

#include <algorithm>
#include <cmath>

namespace vials {

namespace {

float Strength(float value) { return std::isfinite(value) ? std::clamp(value, 0.0F, 1.0F) : 0.0F; }

// Expands steps given as durations with a repeat index into at most MAX_PATTERN_SECONDS of
// steps; zero-length steps drop out (waveforms often open with one).
template <typename StepAt>
std::vector<RumbleStep> Expand(std::size_t count, int repeat, StepAt stepAt) {
  std::vector<RumbleStep> steps;
  double total = 0.0;
  auto add = [&](std::size_t from) {
    bool any = false;
    for (std::size_t i = from; i < count && total < RumbleSequencer::MAX_PATTERN_SECONDS; ++i) {
      RumbleStep step = stepAt(i);
      if (!(step.seconds > 0.0) || !std::isfinite(step.seconds)) continue;
      step.seconds = std::min(step.seconds, RumbleSequencer::MAX_PATTERN_SECONDS - total);
      total += step.seconds;
      steps.push_back(step);
      any = true;
    }
    return any;
  };
  add(0);
  if (repeat >= 0 && static_cast<std::size_t>(repeat) < count) {
    while (total < RumbleSequencer::MAX_PATTERN_SECONDS && add(static_cast<std::size_t>(repeat))) {
    }
  }
  return steps;
}

}  // namespace

void RumbleSequencer::Play(std::vector<RumbleStep> steps) {
  std::erase_if(steps, [](const RumbleStep& step) { return !(step.seconds > 0.0) || !std::isfinite(step.seconds); });
  if (steps.empty()) return;
  m_steps = std::move(steps);
  m_next = 0;
  m_time = 0.0;
  m_nextStart = 0.0;
  m_end = 0.0;
  for (const RumbleStep& step : m_steps) m_end += step.seconds;
  StartDue();
}

void RumbleSequencer::Advance(double seconds) {
  if (!IsPlaying() || !(seconds > 0.0) || !std::isfinite(seconds)) return;
  m_time += seconds;
  StartDue();
}

void RumbleSequencer::Stop() {
  const bool playing = IsPlaying();
  m_steps.clear();
  m_next = 0;
  m_time = m_end = m_nextStart = 0.0;
  if (playing && m_motor) m_motor(0.0F, 0.0F, 0);
}

// Each step asks the motors for its own length, so a frame that comes late never leaves them
// running on; only the latest due step is started when several fell into one frame, and not
// even that one when it is already over.
void RumbleSequencer::StartDue() {
  std::size_t due = m_steps.size();
  double dueStart = 0.0;
  while (m_next < m_steps.size() && m_nextStart <= m_time + 1e-9) {
    due = m_next;
    dueStart = m_nextStart;
    m_nextStart += m_steps[m_next].seconds;
    ++m_next;
  }
  if (due == m_steps.size() || !m_motor) return;
  const RumbleStep& step = m_steps[due];
  const double left = dueStart + step.seconds - m_time;
  if (left <= 0.0) return;
  const int milliseconds = std::max(1, static_cast<int>(std::lround(left * 1000.0)));
  m_motor(Strength(step.lowFrequency), Strength(step.highFrequency), milliseconds);
}

std::vector<RumbleStep> RumbleSequencer::ForTransient(HapticType type) {
  // Light taps lean on the small motor, heavy ones on the big one; the notifications are the
  // phone's pulse trains.
  switch (type) {
    case HapticType::Selection: return {{0.020, 0.10F, 0.35F}};
    case HapticType::LightImpact: return {{0.030, 0.25F, 0.40F}};
    case HapticType::MediumImpact: return {{0.040, 0.50F, 0.60F}};
    case HapticType::HeavyImpact: return {{0.050, 0.85F, 0.80F}};
    case HapticType::RigidImpact: return {{0.030, 0.30F, 0.90F}};
    case HapticType::SoftImpact: return {{0.060, 0.60F, 0.20F}};
    case HapticType::Success: return {{0.040, 0.40F, 0.50F}, {0.060, 0.0F, 0.0F}, {0.060, 0.60F, 0.70F}};
    case HapticType::Warning: return {{0.060, 0.60F, 0.60F}, {0.080, 0.0F, 0.0F}, {0.060, 0.60F, 0.60F}};
    case HapticType::Failure:
      return {{0.050, 0.80F, 0.70F}, {0.050, 0.0F, 0.0F}, {0.050, 0.80F, 0.70F},
              {0.050, 0.0F, 0.0F},   {0.050, 0.80F, 0.70F}};
    case HapticType::None: return {};
  }
  return {};
}

std::vector<RumbleStep> RumbleSequencer::ForContinuous(const ContinuousHaptic& effect) {
  const double seconds = std::isfinite(effect.duration) ? std::min<double>(effect.duration, MAX_CONTINUOUS_SECONDS) : 0.0;
  if (!(seconds > 0.0)) return {};
  // The big motor carries the intensity, the small one adds the sharpness.
  const float intensity = Strength(effect.intensity);
  const float sharpness = Strength(effect.sharpness);
  return {{seconds, intensity * (1.0F - 0.5F * sharpness), intensity * (0.5F + 0.5F * sharpness)}};
}

std::vector<RumbleStep> RumbleSequencer::ForPattern(const HapticPattern& effect) {
  const RumblePattern& rumble = effect.rumble;
  if (!rumble.durations.empty()) {
    return Expand(rumble.durations.size(), rumble.repeat, [&](std::size_t i) {
      return RumbleStep{static_cast<double>(rumble.durations[i]) / 1000.0,
                        i < rumble.lowFrequency.size() ? rumble.lowFrequency[i] : 0.0F,
                        i < rumble.highFrequency.size() ? rumble.highFrequency[i] : 0.0F};
    });
  }
  const VibrationWaveform& wave = effect.waveform;
  if (!wave.durations.empty()) {
    std::vector<RumbleStep> steps = Expand(wave.durations.size(), wave.repeat, [&](std::size_t i) {
      const float strength = i < wave.strengths.size() ? static_cast<float>(wave.strengths[i]) / 255.0F : 0.0F;
      return RumbleStep{static_cast<double>(wave.durations[i]) / 1000.0, strength, strength};
    });
    if (!steps.empty()) return steps;
  }
  return ForTransient(effect.olderDeviceType);
}

}  // namespace vials
