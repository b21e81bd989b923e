// Delayed calls by name on a component.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/scene/recorder.h"

namespace vials {
namespace {

using testing::CallLog;
using testing::MakeRecorder;
using testing::Recorder;

// Notes the frame number of each call, so a test can check when a call ran as well as how often.
class Scheduler : public Component {
 public:
  std::vector<std::int64_t> calledIn;
  void Call() { calledIn.push_back(Time::FrameCount()); }
};

class DelayedCallTest : public ::testing::Test {
 protected:
  Scene scene;
  // Members are built in the order they are declared, so the scene has to stay above the scheduler
  // and the runner that use it.
  Scheduler* scheduler = scene.CreateObject("scheduler").AddComponent<Scheduler>();
  FrameRunner runner{scene, 0.1};
};

TEST_F(DelayedCallTest, ACallRunsOnceInTheFirstFrameAtOrAfterItsDelay) {
  const struct {
    float seconds;
    std::int64_t expectedFrame;
  } cases[] = {{0.0F, 1}, {0.1F, 1}, {0.25F, 3}, {1.0F, 10}};
  for (const auto& c : cases) {
    // Each delay gets its own scene and runner, with frames counted from 1. At 0.1 s a frame, 0.25
    // s has passed only at 0.3 s, in frame 3. The delays of 0.1 and 1.0 fall right on a frame and
    // must not slip to the next one through rounding.
    Scene local;
    Scheduler* s = local.CreateObject("s").AddComponent<Scheduler>();
    s->Invoke<&Scheduler::Call>("Call", c.seconds);
    EXPECT_TRUE(s->IsInvoking("Call"));
    FrameRunner(local, 0.1).RunFrames(15);
    EXPECT_EQ(s->calledIn, std::vector<std::int64_t>{c.expectedFrame}) << c.seconds << " s";
    EXPECT_FALSE(s->IsInvoking("Call"));
  }
}

TEST_F(DelayedCallTest, ACallCancelledBeforeItIsDueNeverRunsAndOtherNamesStay) {
  scheduler->Invoke<&Scheduler::Call>("Call", 0.5F);
  // No frame has the number -1, so it marks this call apart from Call.
  scheduler->Invoke("Other", 0.5F, [this] { scheduler->calledIn.push_back(-1); });
  runner.RunFrames(3);
  scheduler->CancelInvoke("Call");
  EXPECT_FALSE(scheduler->IsInvoking("Call"));
  EXPECT_TRUE(scheduler->IsInvoking("Other"));
  runner.RunFrames(5);
  EXPECT_EQ(scheduler->calledIn, std::vector<std::int64_t>{-1});
}

TEST_F(DelayedCallTest, CancelAllStopsEveryPendingCallOfThatComponentOnly) {
  Scheduler* other = scene.CreateObject("other").AddComponent<Scheduler>();
  scheduler->Invoke<&Scheduler::Call>("Call", 0.1F);
  // The second call under the same name must be cancelled as well.
  scheduler->Invoke<&Scheduler::Call>("Call", 0.2F);
  other->Invoke<&Scheduler::Call>("Call", 0.1F);
  scheduler->CancelInvoke();
  runner.RunFrames(3);
  EXPECT_TRUE(scheduler->calledIn.empty());
  EXPECT_EQ(other->calledIn.size(), 1U);
}

TEST_F(DelayedCallTest, CallsSurviveDeactivationButNotDestruction) {
  Scheduler* doomed = scene.CreateObject("doomed").AddComponent<Scheduler>();
  scheduler->Invoke<&Scheduler::Call>("Call", 0.2F);
  doomed->Invoke<&Scheduler::Call>("Call", 0.2F);
  scheduler->Object().SetActive(false);
  doomed->Object().Destroy();
  // Destroying the object drops its calls at once, before another frame runs.
  EXPECT_FALSE(doomed->IsInvoking("Call"));
  runner.RunFrames(3);
  EXPECT_EQ(scheduler->calledIn, std::vector<std::int64_t>{2});
}

TEST_F(DelayedCallTest, CallsDueTogetherRunEarliestFirstAndACallCanCancelALaterOne) {
  std::vector<std::string> order;
  // Made first but due last: the due time decides the order, not the order of the Invoke calls.
  scheduler->Invoke("late", 0.15F, [&order] { order.push_back("late"); });
  scheduler->Invoke("early", 0.1F, [&order, this] {
    order.push_back("early");
    // This call is due in the same frame and has not run yet, so cancelling it must still work.
    scheduler->CancelInvoke("cancelled");
    // A call without delay made from inside a call waits for the next frame, so calls that renew
    // themselves cannot hold up a frame.
    scheduler->Invoke("next", 0.0F, [&order] { order.push_back("next"); });
  });
  scheduler->Invoke("cancelled", 0.1F, [&order] { order.push_back("cancelled"); });
  runner.RunFrames(1);
  runner.RunFrames(1);
  // frame 1: early (due 0.1); frame 2: next (made at 0.1, due 0.1) before late (due 0.15)
  EXPECT_EQ(order, (std::vector<std::string>{"early", "next", "late"}));
}

// Never ends, so it is still waiting at each check below.
Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}
Routine HalfASecond() { co_await Seconds{0.5F}; }

// What an idle window wakes for: the earliest delayed call or routine wait for time, never a
// routine that only waits for the next frame.
TEST_F(DelayedCallTest, TheNextTimerIsTheEarliestCallOrTimedWait) {
  EXPECT_FALSE(scene.NextTimer().has_value());
  scheduler->StartRoutine(EveryFrame());
  EXPECT_FALSE(scene.NextTimer().has_value()) << "a routine waiting for frames is no timer";
  scheduler->Invoke<&Scheduler::Call>("Call", 2.0F);
  EXPECT_NEAR(*scene.NextTimer(), 2.0, 1e-6);
  scheduler->StartRoutine(HalfASecond());
  EXPECT_NEAR(*scene.NextTimer(), 0.5, 1e-6);
  runner.RunFrames(6);
  // The value is the time left, not a point in time: six frames make 0.6 s, and 2.0 - 0.6 = 1.4.
  EXPECT_NEAR(*scene.NextTimer(), 1.4, 1e-6) << "the wait has ended; the call is left";
  // Now 21 frames, or 2.1 s, have passed and the call has run. The endless routine still waits,
  // but for frames.
  runner.RunFrames(15);
  EXPECT_FALSE(scene.NextTimer().has_value());
}

}  // namespace
}  // namespace vials
