/*
 * Checks the pacing arithmetic on hand-written times in seconds, so no test sleeps or reads a real
 * clock. BeginFrame returns the frame's length and moves the deadline that SleepBeforePresent
 * counts down to, so it comes first wherever a sleep is asked for. PresentTook feeds back how long
 * a present lasted, which can switch that sleep off. FrameRate and IdleWait are static and work
 * from their arguments alone.
 */
#include "platform/desktop/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/scene/time.h"

namespace vials {
namespace {

// A refresh of 0 or below counts as 60 Hz and a target of 0 or below sets no cap. A positive
// target can only lower the rate: 60 Hz with target 120 stays at 60.
TEST(FramePacer, AimsAtTheDisplayCappedByATargetFrameRate) {
  struct Case {
    int refresh, target;
    double rate;
  };
  for (const Case& c : {Case{60, -1, 60}, Case{144, -1, 144}, Case{0, -1, 60}, Case{144, 60, 60},
                        Case{60, 120, 60}, Case{60, 0, 60}, Case{-3, 30, 30}}) {
    EXPECT_DOUBLE_EQ(FramePacer::FrameRate(c.refresh, c.target), c.rate) << c.refresh << " Hz, target " << c.target;
  }
}

TEST(FramePacer, FrameTimesAreMeasuredAndClampedToTheLongestFrame) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(100.0, 50.0), 0.02) << "the first frame lasts one period";
  EXPECT_NEAR(pacer.BeginFrame(100.017, 50.0), 0.017, 1e-9);
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(103.0, 50.0), FrameClock::MAX_FRAME_TIME) << "a stall is no leap";
  // The clamped frame still moved the start to 103.0, so the rest of the stall is dropped, not
  // paid out later.
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(103.0, 50.0), 0.0);
}

TEST(FramePacer, SleepsUntilTheNextDeadlineWhereThePresentDoesNotWait) {
  FramePacer pacer;
  pacer.BeginFrame(10.0, 50.0);
  EXPECT_NEAR(pacer.SleepBeforePresent(10.005, false, false), 0.015, 1e-9);
  EXPECT_NEAR(pacer.SleepBeforePresent(10.005, true, false), 0.015 - FramePacer::VSYNC_SLACK, 1e-9)
      << "with vsync the sleep leaves the present its refresh";
  EXPECT_EQ(pacer.SleepBeforePresent(10.03, false, false), 0.0) << "late: no sleep";

  // The deadlines keep the rhythm: a frame that began late is followed by a shorter one.
  pacer.BeginFrame(10.025, 50.0);
  // One period after the old deadline, 10.02 + 0.02; counting from the late start would give
  // 10.045.
  EXPECT_NEAR(pacer.NextDeadline(), 10.04, 1e-9);
  // Late by more than a frame: the rhythm starts again instead of catching up.
  pacer.BeginFrame(10.5, 50.0);
  EXPECT_NEAR(pacer.NextDeadline(), 10.52, 1e-9);
}

TEST(FramePacer, APresentThatWaitsForTheDisplayPacesUncappedFramesAlone) {
  FramePacer pacer;
  pacer.BeginFrame(0.0, 60.0);
  pacer.PresentTook(0.012);
  EXPECT_EQ(pacer.SleepBeforePresent(0.001, true, false), 0.0);
  EXPECT_GT(pacer.SleepBeforePresent(0.001, true, true), 0.0) << "a cap below the display's rate still sleeps";
  pacer.PresentTook(0.0005);  // the display stopped waiting (hidden window)
  EXPECT_GT(pacer.SleepBeforePresent(0.001, true, false), 0.0);
}

TEST(FramePacer, IdlesOnlyAfterUnchangedFramesAndWakesForTheNextTimer) {
  constexpr int STILL = FramePacer::STILL_FRAMES_BEFORE_IDLE;
  constexpr double LONGEST = FrameClock::MAX_FRAME_TIME;
  struct Case {
    int stillFrames;
    std::optional<double> timer;
    double wait;
  };
  // A timer can only shorten the wait: 5.0 is cut to LONGEST, while an overdue or NaN timer gives
  // no wait.
  const Case cases[] = {
      {0, std::nullopt, 0.0},          {STILL - 1, std::nullopt, 0.0}, {STILL, std::nullopt, LONGEST},
      {STILL + 500, 5.0, LONGEST},     {STILL, 0.03, 0.03},            {STILL, -1.0, 0.0},
      {STILL, std::nan(""), 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FramePacer::IdleWait(c.stillFrames, c.timer), c.wait)
        << c.stillFrames << " still frames, timer " << c.timer.value_or(-99);
  }
}

}  // namespace
}  // namespace vials
