/*
 * Checks how haptic requests become timed motor calls, with a callback that records the calls in
 * place of a real gamepad. The static For... functions turn a transient, a pattern or a continuous
 * effect into a list of steps; Play starts the first step at once, and Advance adds frame time and
 * starts the step that time has reached. Each call carries its own duration, so a sequence that
 * runs out needs no closing call, while Stop sends one only if something still plays.
 */
#include "platform/desktop/rumble_sequencer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vials {
namespace {

struct MotorCall {
  float low, high;
  int milliseconds;
  // Lets the tests compare whole calls; the floats must match exactly, which works because
  // pattern.rumble strengths reach the motor unscaled.
  bool operator==(const MotorCall&) const = default;
};

void PrintTo(const MotorCall& c, std::ostream* os) { *os << "(" << c.low << ", " << c.high << ", " << c.milliseconds << " ms)"; }

class RumbleSequencerTest : public ::testing::Test {
 protected:
  // The callback writes to calls, which is constructed after sequencer, so it may run only once
  // the fixture is complete.
  RumbleSequencer sequencer{[this](float low, float high, int ms) { calls.push_back({low, high, ms}); }};
  std::vector<MotorCall> calls;
};

TEST_F(RumbleSequencerTest, EveryTransientTypeButNonePlaysAtOnceWithItsOwnStrength) {
  float lastHeavy = 0.0F;
  // Ordered from weakest to strongest, because each low strength must exceed the previous one;
  // starting from 0 also demands that the first is not silent.
  for (HapticType type : {HapticType::Selection, HapticType::LightImpact, HapticType::MediumImpact,
                          HapticType::HeavyImpact}) {
    calls.clear();
    sequencer.Play(RumbleSequencer::ForTransient(type));
    ASSERT_EQ(calls.size(), 1U) << HapticTypeName(type);
    EXPECT_GT(calls[0].low, lastHeavy) << HapticTypeName(type) << " is stronger than the one before";
    EXPECT_GT(calls[0].milliseconds, 0);
    lastHeavy = calls[0].low;
  }
  for (HapticType type : {HapticType::Success, HapticType::Warning, HapticType::Failure, HapticType::RigidImpact,
                          HapticType::SoftImpact}) {
    EXPECT_FALSE(RumbleSequencer::ForTransient(type).empty()) << HapticTypeName(type);
  }
  calls.clear();
  sequencer.Play(RumbleSequencer::ForTransient(HapticType::None));
  EXPECT_TRUE(calls.empty());
}

TEST_F(RumbleSequencerTest, PatternStepsStartAsTheFrameTimeReachesThem) {
  HapticPattern pattern;
  // Durations in milliseconds, low strengths, high strengths, and -1 for no repeat. The steps run
  // 0 to 0.1 s, a silent gap to 0.15 s, then the last one to 0.25 s.
  pattern.rumble = {{0, 100, 50, 100}, {0.0F, 0.8F, 0.0F, 0.4F}, {0.0F, 0.6F, 0.0F, 0.2F}, -1};
  sequencer.Play(RumbleSequencer::ForPattern(pattern));
  EXPECT_EQ(calls, (std::vector<MotorCall>{{0.8F, 0.6F, 100}})) << "the empty first step drops out";
  sequencer.Advance(0.05);
  EXPECT_EQ(calls.size(), 1U);
  sequencer.Advance(0.06);  // 0.11 s: the gap began at 0.1
  ASSERT_EQ(calls.size(), 2U);
  // A step started late is shortened to keep its end in place: the gap ends at 150 ms and 110 ms
  // have passed, which leaves 40.
  EXPECT_EQ(calls[1], (MotorCall{0.0F, 0.0F, 40}));
  sequencer.Advance(0.1);   // a late frame: the last step, for what is left of it
  ASSERT_EQ(calls.size(), 3U);
  EXPECT_EQ(calls[2], (MotorCall{0.4F, 0.2F, 40}));
  sequencer.Advance(1.0);
  EXPECT_EQ(calls.size(), 3U);
  EXPECT_FALSE(sequencer.IsPlaying());
}

TEST_F(RumbleSequencerTest, ARepeatingPatternStopsAfterItsLongestTime) {
  HapticPattern pattern;
  // Repeats from index 1, so the 200 ms and 300 ms steps alternate until the total reaches the
  // limit. Strength 51 becomes 51 / 255 = 0.2.
  pattern.waveform = {{0, 200, 300}, {0, 255, 51}, 1};
  const std::vector<RumbleStep> steps = RumbleSequencer::ForPattern(pattern);
  double total = 0.0;
  for (const RumbleStep& step : steps) total += step.seconds;
  EXPECT_NEAR(total, RumbleSequencer::MAX_PATTERN_SECONDS, 1e-9);
  ASSERT_GE(steps.size(), 2U);
  EXPECT_FLOAT_EQ(steps[0].lowFrequency, 1.0F) << "waveform strengths are 0..255";
  EXPECT_FLOAT_EQ(steps[1].highFrequency, 0.2F);

  // The repeated part lasts 0 ms, so no number of rounds could fill the time limit.
  pattern.waveform = {{0, 0}, {255, 255}, 0};  // repeats nothing that lasts
  pattern.olderDeviceType = HapticType::LightImpact;
  EXPECT_EQ(RumbleSequencer::ForPattern(pattern).size(), RumbleSequencer::ForTransient(HapticType::LightImpact).size())
      << "a pattern with nothing to play falls back to the older-device type";
}

TEST_F(RumbleSequencerTest, ContinuousHapticsKeepTheirLengthAndClampTheirStrength) {
  ContinuousHaptic effect;
  effect.intensity = 0.3F;
  effect.sharpness = 0.3F;
  effect.duration = 0.3F;
  sequencer.Play(RumbleSequencer::ForContinuous(effect));
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].milliseconds, 300);
  EXPECT_GT(calls[0].low, 0.0F);
  EXPECT_LE(calls[0].low, 0.3F);

  effect.intensity = 7.0F;
  effect.duration = 60.0F;
  const auto loud = RumbleSequencer::ForContinuous(effect);
  ASSERT_EQ(loud.size(), 1U);
  EXPECT_LE(loud[0].lowFrequency, 1.0F);
  EXPECT_DOUBLE_EQ(loud[0].seconds, RumbleSequencer::MAX_CONTINUOUS_SECONDS);
  // A negative length gives no steps at all, where an overlong one is cut to the maximum.
  effect.duration = -1.0F;
  EXPECT_TRUE(RumbleSequencer::ForContinuous(effect).empty());
}

TEST_F(RumbleSequencerTest, ANewRequestReplacesTheOneThatPlaysAndStopSilencesIt) {
  HapticPattern pattern;
  pattern.rumble = {{100, 100}, {0.5F, 0.9F}, {0.5F, 0.9F}, -1};
  sequencer.Play(RumbleSequencer::ForPattern(pattern));
  sequencer.Play(RumbleSequencer::ForTransient(HapticType::Selection));
  // Goes past 0.1 s, where the replaced pattern would have started its second step; the two calls
  // are the first step of each request.
  sequencer.Advance(0.15);
  ASSERT_EQ(calls.size(), 2U) << "the pattern's second step never starts";
  sequencer.Play({});
  sequencer.Stop();
  EXPECT_EQ(calls.size(), 2U) << "nothing left to stop";

  sequencer.Play(RumbleSequencer::ForPattern(pattern));
  sequencer.Stop();
  // Stopped in mid-step, the motors need an explicit zero call, or they would run on for the rest
  // of the 100 ms.
  EXPECT_EQ(calls.back(), (MotorCall{0.0F, 0.0F, 0}));
  EXPECT_FALSE(sequencer.IsPlaying());
}

}  // namespace
}  // namespace vials
