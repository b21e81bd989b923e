// Routines: waits, steps, stopping, owners, failures, and the cost of waiting.
//
// This file replaces the global operator new to count allocations while frames run (see the last
// test); no other test file of this folder may replace it too.

#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/headless/frame_runner.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/recorder.h"

namespace {
// Counts the calls of both replaced operator new forms while g_countAllocations is set. It is a
// plain variable without a lock, so the figure means something only when one thread allocates
// during the measured stretch.
long g_allocations = 0;
// Stays off except around the ten measured frames of the cost test, so what gtest, scene setup and
// starting routines allocate does not count.
bool g_countAllocations = false;
}  // namespace

// Not inlined: GCC would otherwise see free() meet a pointer from operator new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_countAllocations) ++g_allocations;
  // malloc(0) may return null, which would read as out of memory here, so an empty request asks
  // for 1 byte and still yields a pointer of its own.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
// The compiler may pick this form when it knows the object's size. free() needs no size, but the
// form must exist so that such deletes also meet malloc's memory.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
// The nothrow forms too (std::stable_sort uses them), so every new meets its own delete.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_countAllocations) ++g_allocations;
  // Null goes back to the caller instead of an exception, as the nothrow form demands.
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace vials {
namespace {

using testing::CallLog;
using testing::MakeRecorder;
using testing::Recorder;

// Writes a line when it goes out of scope: shows that a stopped routine's locals were destroyed.
struct Probe {
  // Held as a pointer, so the log must outlive the coroutine frame that holds the Probe. A log is
  // therefore declared before its scene, whose teardown may still destroy waiting routines.
  CallLog* log;
  std::string name;
  Probe(CallLog* l, std::string n) : log(l), name(std::move(n)) {}
  // A copy would write a second "destroyed" line and spoil the exact comparisons, so copying is
  // ruled out.
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() { log->Add(name + " destroyed"); }
};

// Gives each test a scene with one active owner, a runner and a sink that gathers logged lines in
// errors. Members initialise in declaration order, so log and scene exist before MakeRecorder uses
// them, and the scene is destroyed before the two lists.
class RoutineTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the owner's Awake and OnEnable lines were
  // already written without a frame number. Lines from here on carry one, such as "2:child local
  // destroyed".
  RoutineTest() {
    log.withFrame = true;
    m_previousSink = Log::SetSink([this](LogLevel, const std::string& line) { errors.push_back(line); });
  }
  // The sink captures this, so it is put back before any member goes. What the scene's teardown
  // logs then reaches the previous sink, not a dying errors list.
  ~RoutineTest() override { Log::SetSink(std::move(m_previousSink)); }

  // the logs first: the scene's teardown still writes to them
  CallLog log;
  std::vector<std::string> errors;
  Scene scene;
  Recorder* owner = MakeRecorder(scene, log, "owner");
  FrameRunner runner{scene};

 private:
  Log::Sink m_previousSink;
};

// Has no hooks and writes nothing, so a test that uses it sees only what the routines do.
class Plain : public Component {};

// [SECTION] waits

Routine WaitThenMark(bool oneFrame, float seconds, std::int64_t* resumedIn) {
  // The frame count is read after the wait, so *resumedIn holds the frame of the resumption, not
  // that of the start. The pointer must stay valid until then.
  if (oneFrame) {
    co_await NextFrame{};
  } else {
    co_await Seconds{seconds};
  }
  *resumedIn = Time::FrameCount();
}

struct WaitCase {
  const char* name;
  int startFrame;  // 0: before the first frame; k: during Update of frame k
  bool oneFrame;
  float seconds;
  double frameTime;
  std::int64_t expectedFrame;
};

// A wait counts from the time of the frame it starts in: 2 s from frame 1 (0.1 s) ends at 2.1 s,
// frame 21. With 0.25 s, frame 2 is at 0.2 s, too early, and frame 3 at 0.3 s is the first past
// it. Zero and negative waits begun in Update of frame 2 still give 3, although routines run after
// Update in that same frame.
const WaitCase WAIT_CASES[] = {
    {"NextFrame started before the first frame resumes in frame 1", 0, true, 0, 1.0 / 60, 1},
    {"NextFrame started in Update of frame 3 resumes in frame 4", 3, true, 0, 1.0 / 60, 4},
    {"2 s at 0.1 s frames started before the first frame resumes in frame 20", 0, false, 2.0F, 0.1, 20},
    {"2 s at 0.1 s frames started in frame 1 resumes in frame 21", 1, false, 2.0F, 0.1, 21},
    {"0.25 s at 0.1 s frames resumes in the first frame past it, frame 3", 0, false, 0.25F, 0.1, 3},
    {"Seconds{0} lasts one frame", 2, false, 0.0F, 0.1, 3},
    {"a negative wait lasts one frame", 2, false, -5.0F, 0.1, 3},
};

TEST_F(RoutineTest, WaitsEndInTheFrameTheirRulesGive) {
  for (const WaitCase& c : WAIT_CASES) {
    // Each row gets its own scene, because a new scene starts its frame count at 0 and the
    // expected frames are counted from there.
    CallLog localLog;
    Scene local;
    Recorder* starter = MakeRecorder(local, localLog, "starter");
    // No row expects -1, so a routine that never resumes fails its row.
    std::int64_t resumedIn = -1;
    auto start = [&c, starter, &resumedIn] { starter->StartRoutine(WaitThenMark(c.oneFrame, c.seconds, &resumedIn)); };
    if (c.startFrame == 0) {
      start();
    } else {
      starter->onUpdate = [&c, &start](Recorder&) {
        // Update comes every frame. Without this check a new routine would start each time and
        // later ones would overwrite resumedIn.
        if (Time::FrameCount() == c.startFrame) start();
      };
    }
    // 30 frames reach past the latest expected one, 21, so a wait that ends late shows the wrong
    // frame it ended in.
    FrameRunner(local, c.frameTime).RunFrames(30);
    EXPECT_EQ(resumedIn, c.expectedFrame) << c.name;
  }
}

// [SECTION] steps

Routine Child(CallLog* log, int frames) {
  // With frames 0 the loop body is skipped and the child ends without ever suspending, which is
  // the "ends at once" case.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->Add("child ends");
}

Routine Parent(CallLog* log, int childFrames) {
  log->Add("parent before");
  // The named local keeps the child in the parent's coroutine frame across the wait, so it lasts
  // as long as the parent needs it and goes when that frame goes.
  Routine step = Child(log, childFrames);
  co_await step;
  log->Add("parent after");
  co_await NextFrame{};
  log->Add("parent next frame");
}

TEST_F(RoutineTest, AParentResumesInTheSameFrameItsChildEndsAlsoWhenTheChildEndsAtOnce) {
  // For 3 child frames: the child waits through frames 1 to 3 and ends in 3, the parent goes on in
  // 3 as well, and its own NextFrame then ends in 4. A parent resumed one frame late would shift
  // the last two entries.
  const struct {
    int childFrames;
    const char* expected;
  } cases[] = {
      {0, "0:parent before 0:child ends 0:parent after 1:parent next frame"},
      {1, "0:parent before 1:child ends 1:parent after 2:parent next frame"},
      {3, "0:parent before 3:child ends 3:parent after 4:parent next frame"},
  };
  for (const auto& c : cases) {
    CallLog routineLog;
    Scene local;
    routineLog.withFrame = true;
    Plain* starter = local.CreateObject("starter").AddComponent<Plain>();
    const RoutineHandle handle = starter->StartRoutine(Parent(&routineLog, c.childFrames));
    // True even for the child of 0 frames, since the parent then still waits for its own
    // NextFrame.
    EXPECT_TRUE(starter->IsRoutineRunning(handle));
    FrameRunner(local).RunFrames(6);
    EXPECT_EQ(routineLog.Joined(), c.expected) << "child of " << c.childFrames << " frames";
    EXPECT_FALSE(starter->IsRoutineRunning(handle));
  }
}

Routine EndsAtOnce(int* count) {
  ++*count;
  co_return;
}

Routine ManyStepsEndingAtOnce(int steps, int* count) {
  // If each ending step resumed its parent by a nested call, the stack would grow with every pass,
  // and 200000 passes could exhaust it.
  for (int i = 0; i < steps; ++i) {
    Routine step = EndsAtOnce(count);
    co_await step;
  }
}

Routine Nested(int depth, int* count) {
  // Each level adds 1 to the count after its inner step ends, and depth 0 adds 1 after its single
  // wait. Depth 500 thus gives 500 + 1 = 501, all in the frame in which the innermost resumes.
  if (depth == 0) {
    co_await NextFrame{};
    ++*count;
    co_return;
  }
  Routine inner = Nested(depth - 1, count);
  co_await inner;
  ++*count;
}

TEST_F(RoutineTest, ALongSeriesOfStepsEndingAtOnceAndADeepChainKeepTheStackFlat) {
  int count = 0;
  owner->StartRoutine(ManyStepsEndingAtOnce(200000, &count));
  EXPECT_EQ(count, 200000) << "all ran within the start, without a frame's pause";

  count = 0;
  const RoutineHandle deep = owner->StartRoutine(Nested(500, &count));
  // Nothing is counted yet: the chain has been entered down to depth 0, which waits for the next
  // frame.
  EXPECT_EQ(count, 0);
  runner.RunFrames(1);
  EXPECT_EQ(count, 501) << "the innermost ends after a frame and every level resumes in that frame";
  EXPECT_FALSE(owner->IsRoutineRunning(deep));
}

Routine Labelled(CallLog* log, std::string label, int frames) {
  // The label is taken by value, so the coroutine frame owns its string. It is read only after the
  // waits, when a reference to a caller's temporary could already dangle.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->Add(label);
}

Routine AwaitsTemporaries(CallLog* log) {
  // The unnamed Routine lives until the end of the whole co_await expression, so it spans the
  // suspension. The second step does suspend, for two frames, which is where a step destroyed too
  // early would show.
  co_await Labelled(log, std::string("made ") + "at once", 0);
  co_await Labelled(log, std::string("made ") + "later", 2);
  log->Add("parent done");
}

TEST_F(RoutineTest, AwaitingATemporaryStepBuiltFromTemporariesIsSafe) {
  CallLog routineLog;
  routineLog.withFrame = true;
  owner->StartRoutine(AwaitsTemporaries(&routineLog));
  runner.RunFrames(3);
  EXPECT_EQ(routineLog.Joined(), "0:made at once 2:made later 2:parent done");
}

// [SECTION] stopping

Routine WaitForever(CallLog* log, const char* name) {
  // The loop has no exit, so the Probe's line appears only when the coroutine frame is destroyed
  // from outside, or with its owner.
  Probe probe(log, name);
  for (;;) {
    co_await NextFrame{};
    log->Add(std::string(name) + " resumed");
  }
}

Routine ParentOfForever(CallLog* log) {
  // Declared before step, so when the locals are destroyed in reverse order the child goes first
  // and this line comes last.
  Probe probe(log, "parent local");
  Routine step = WaitForever(log, "child local");
  co_await step;
  log->Add("parent went on");
}

TEST_F(RoutineTest, StoppingAParentMidChildDestroysBothInnermostFirstAndNeitherResumes) {
  const RoutineHandle parent = owner->StartRoutine(ParentOfForever(&log));
  runner.RunFrames(2);
  log.Clear();
  owner->StopRoutine(parent);
  EXPECT_EQ(log.Joined(), "2:child local destroyed 2:parent local destroyed");
  runner.RunFrames(3);
  // 2 lines from the stop plus 3 frames of 2 hooks make 8. A resumption of either routine would
  // add to that.
  EXPECT_EQ(log.lines.size(), 2U + 3 * 2) << "only the owner's Update and LateUpdate go on";
  EXPECT_FALSE(owner->IsRoutineRunning(parent));
  owner->StopRoutine(parent);  // a stopped handle is ignored
  // A default handle names no routine, and stopping it must have no effect.
  owner->StopRoutine(RoutineHandle{});
}

Routine StartsAnother(Component* starter, CallLog* log, RoutineHandle* other) {
  log->Add("first begins");
  *other = starter->StartRoutine(WaitForever(log, "second"));
  // Reached within the same StartRoutine call of the test: the second routine runs to its first
  // wait, then control returns here.
  log->Add("first goes on");
  co_await NextFrame{};
  log->Add("first resumed");
  // Keeps the first routine alive, so that the test stops one that is still waiting.
  for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, ARoutineThatStartsAnotherRunsItAtOnceAndTheTwoLiveApart) {
  owner->onUpdate = owner->onLateUpdate = nullptr;
  log.Clear();
  RoutineHandle second;
  const RoutineHandle first = owner->StartRoutine(StartsAnother(owner, &log, &second));
  EXPECT_EQ(log.Joined(), "0:first begins 0:first goes on");
  runner.RunFrames(1);
  owner->StopRoutine(first);
  runner.RunFrames(1);
  EXPECT_TRUE(owner->IsRoutineRunning(second)) << "stopping one leaves the one it started";
  std::vector<std::string> routineLines;
  for (const std::string& line : log.lines) {
    // Drops the owner's own hook lines, which carry the "owner." prefix, and keeps what the
    // routines wrote.
    if (line.find("owner.") == std::string::npos) routineLines.push_back(line);
  }
  EXPECT_EQ(routineLines, (std::vector<std::string>{"0:first begins", "0:first goes on", "1:first resumed",
                                                    "1:second resumed", "2:second resumed"}))
      << "resumed in start order";
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutinesForGood) {
  // Each row hits the owner in one way and, where that can be reversed, undoes it. Destruction has
  // no undo, hence the null pointer, which the loop checks before calling.
  const struct {
    const char* name;
    void (*act)(Recorder& owner);
    void (*undo)(Recorder& owner);
    int stillRunning;  // the parent object's own routine survives unless the parent was hit
  } cases[] = {
      {"deactivating the owner", [](Recorder& o) { o.Object().SetActive(false); },
       [](Recorder& o) { o.Object().SetActive(true); }, 1},
      {"deactivating the owner's parent", [](Recorder& o) { o.GetNode().Parent()->Object().SetActive(false); },
       [](Recorder& o) { o.GetNode().Parent()->Object().SetActive(true); }, 0},
      {"destroying the owner", [](Recorder& o) { o.Object().Destroy(); }, nullptr, 1},
  };
  for (const auto& c : cases) {
    CallLog localLog;
    Scene local;
    Recorder* parent = MakeRecorder(local, localLog, "parent");
    Recorder* child = MakeRecorder(local, localLog, "child", &parent->GetNode());
    const RoutineHandle handle = child->StartRoutine(ParentOfForever(&localLog));
    // The child now has four routines, one of them waiting on a step, and the parent will have
    // one. Several are needed to show that all of the owner's stop, not just the first.
    for (int i = 0; i < 3; ++i) child->StartRoutine(WaitForever(&localLog, "another"));
    parent->StartRoutine(WaitForever(&localLog, "the parent's own"));
    FrameRunner frames(local);
    frames.RunFrames(2);
    localLog.Clear();
    c.act(*child);
    // The child's OnDisable line is in the log too, so its last routine goes after that hook has
    // run. When the parent is deactivated, the parent's own routine also ends before this one.
    EXPECT_EQ(localLog.lines.back(), "another destroyed") << c.name;
    EXPECT_FALSE(child->IsRoutineRunning(handle)) << c.name;
    EXPECT_EQ(local.Routines().RunningCount(), c.stillRunning) << c.name << ": every routine of the owner stopped";
    if (c.undo != nullptr) c.undo(*child);
    // Cleared after the undo, so the lines below come only from frames in which the owner may be
    // active again. A stopped routine must not come back with it.
    localLog.Clear();
    frames.RunFrames(3);
    for (const std::string& line : localLog.lines) {
      // This routine rightly goes on in the rows that leave the parent alone, so its lines are no
      // failure.
      if (line.find("the parent's own") != std::string::npos) continue;
      EXPECT_EQ(line.find("resumed"), std::string::npos) << c.name << ": " << line;
    }
  }
}

TEST_F(RoutineTest, StartingARoutineOnAnInactiveObjectIsRefusedAndLogged) {
  owner->Object().SetActive(false);
  const RoutineHandle handle = owner->StartRoutine(WaitForever(&log, "never"));
  EXPECT_FALSE(handle);
  // An ASSERT, since errors[0] is read next and does not exist if nothing was logged.
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_NE(errors[0].find("'owner' is inactive"), std::string::npos) << errors[0];
}

Routine StopsItself(Component* self, RoutineHandle* mine, CallLog* log) {
  // The wait gives the caller time to store the handle: *mine is assigned only when StartRoutine
  // returns, which is after this first suspension.
  co_await NextFrame{};
  // A running coroutine cannot be destroyed from within itself, so the stop takes effect once it
  // suspends again. The line after this one is still written, the one after the next wait is not.
  self->StopRoutine(*mine);
  log->Add("runs on to its next wait");
  co_await NextFrame{};
  log->Add("never");
}

Routine DestroysItsOwner(Component* self, CallLog* log) {
  Probe probe(log, "local");
  co_await NextFrame{};
  // OnDisable runs inside this call, while the object is freed at the end of the frame, so the
  // routine still runs on valid memory until its wait.
  self->Object().Destroy();
  log->Add("runs on to its next wait");
  co_await NextFrame{};
  log->Add("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrDestroysItsOwnerEndsAtItsNextWait) {
  owner->onUpdate = owner->onLateUpdate = nullptr;
  RoutineHandle mine;
  mine = owner->StartRoutine(StopsItself(owner, &mine, &log));
  Recorder* other = MakeRecorder(scene, log, "other");
  other->StartRoutine(DestroysItsOwner(other, &log));
  log.Clear();
  runner.RunFrames(3);
  std::vector<std::string> routineLines;
  for (const std::string& line : log.lines) {
    // "Update" also matches LateUpdate, so the per-frame hooks drop out and OnDisable and
    // OnDestroy remain.
    if (line.find("Update") == std::string::npos && line.find("Start") == std::string::npos) routineLines.push_back(line);
  }
  // The owner's routine was started first and resumes first. In the second, OnDisable comes within
  // Destroy, the local goes at the next wait, and OnDestroy follows when the frame frees its
  // objects.
  EXPECT_EQ(routineLines, (std::vector<std::string>{"1:runs on to its next wait", "1:other.OnDisable",
                                                    "1:runs on to its next wait", "1:local destroyed",
                                                    "1:other.OnDestroy"}));
  EXPECT_FALSE(owner->IsRoutineRunning(mine));
}

// A component whose member routine another component's routine runs as a step.
class Animator : public Component {
 public:
  // Read by the routine after each wait and by its local's destructor, so a step that outlived the
  // component would read freed memory.
  std::string label = "animator";

  // A member coroutine keeps only the this pointer. Its frame belongs to the routine that awaits
  // it, here one run by another component, so the animator's lifetime does not follow from the
  // step's.
  Routine Animate(CallLog* log) {
    // its destructor reads the component: it must run before the component is freed
    struct Local {
      Animator* self;
      CallLog* log;
      ~Local() { log->Add("local of " + self->label + " destroyed"); }
    } local{this, log};
    for (;;) {
      co_await NextFrame{};
      log->Add("animating " + label);
    }
  }
};

Routine PlayAnimation(Animator* animator, CallLog* log) {
  Routine step = animator->Animate(log);
  co_await step;
  log->Add("player goes on");
}

TEST_F(RoutineTest, AStepThatIsAMemberRoutineOfADestroyedComponentEndsBeforeItIsFreedAndItsParentGoesOn) {
  // Destroyed between frames, the step ends in frame 3 and the player goes on in that frame.
  // Destroyed in LateUpdate of frame 2, the routines of that frame have already run: the step must
  // end in 2, before the freeing, but the player goes on only in 3.
  const struct {
    const char* name;
    bool inLateUpdate;  // destroyed after the routines of frame 2, or between frames 2 and 3
    std::vector<std::string> expected;
  } cases[] = {
      {"destroyed between frames", false,
       {"1:animating animator", "2:animating animator", "3:local of animator destroyed", "3:player goes on"}},
      {"destroyed in LateUpdate, freed at the end of that frame", true,
       {"1:animating animator", "2:animating animator", "2:local of animator destroyed", "3:player goes on"}},
  };
  for (const auto& c : cases) {
    CallLog routineLog;
    // Lifecycle lines go to a log of their own, because routineLog is compared whole.
    CallLog hooks;
    routineLog.withFrame = true;
    Scene local;
    Recorder* player = MakeRecorder(local, hooks, "player");
    Animator* animator = local.CreateObject("animator").AddComponent<Animator>();
    player->StartRoutine(PlayAnimation(animator, &routineLog));
    FrameRunner frames(local);
    if (c.inLateUpdate) {
      player->onLateUpdate = [animator](Recorder&) {
        // The frame check also keeps the hook from using the animator pointer in later frames,
        // when the component has been freed.
        if (Time::FrameCount() == 2) animator->Object().Destroy();
      };
      frames.RunFrames(4);
    } else {
      frames.RunFrames(2);
      animator->Object().Destroy();
      frames.RunFrames(2);
    }
    EXPECT_EQ(routineLog.lines, c.expected) << c.name;
  }
}

// [SECTION] failures

Routine Throws(CallLog* log) {
  // The wait comes first so that the exception is thrown on a resumption inside a frame, not
  // during StartRoutine.
  co_await NextFrame{};
  log->Add("about to throw");
  throw std::runtime_error("broken step");
}

Routine SurvivesAThrowingStep(CallLog* log) {
  Routine step = Throws(log);
  // The step's exception is not passed on: the await returns as after a normal end, and the next
  // line runs.
  co_await step;
  log->Add("parent goes on");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLoggedWithTheOwnersName) {
  owner->onUpdate = owner->onLateUpdate = nullptr;
  const RoutineHandle broken = owner->StartRoutine(Throws(&log));
  const RoutineHandle parent = owner->StartRoutine(SurvivesAThrowingStep(&log));
  const RoutineHandle healthy = owner->StartRoutine(WaitForever(&log, "healthy"));
  runner.RunFrames(2);
  EXPECT_FALSE(owner->IsRoutineRunning(broken));
  EXPECT_FALSE(owner->IsRoutineRunning(parent));
  EXPECT_TRUE(owner->IsRoutineRunning(healthy));
  // One entry comes from the routine that throws itself, the other from the step. Both name the
  // owner, as the step runs in a routine of the same component.
  EXPECT_EQ(errors, (std::vector<std::string>{"routine of 'owner' ended by an exception: broken step",
                                              "routine of 'owner' ended by an exception: broken step"}));
  std::vector<std::string> expected{"1:about to throw", "1:about to throw", "1:parent goes on", "1:healthy resumed",
                                    "2:healthy resumed"};
  std::vector<std::string> routineLines;
  for (const std::string& line : log.lines) {
    if (line.find("owner.") == std::string::npos) routineLines.push_back(line);
  }
  EXPECT_EQ(routineLines, expected);
}

// [SECTION] cost

Routine LoopFrames(int* resumptions) {
  for (;;) {
    co_await NextFrame{};
    ++*resumptions;
  }
}

Routine LoopSeconds(int* resumptions) {
  for (;;) {
    co_await Seconds{0.05F};
    ++*resumptions;
  }
}

Routine ParentOfLoop(int* resumptions) {
  // Covers the case where the waiting coroutine is a step, not the routine that was started.
  Routine step = LoopFrames(resumptions);
  co_await step;
}

TEST(RoutineCost, WaitingRoutinesAllocateNothingWhileFramesRun) {
  Scene scene;
  Plain* owner = scene.CreateObject("owner").AddComponent<Plain>();
  int resumptions = 0;
  // Starting allocates, for the coroutine frames among others, so all 150 routines are started
  // before counting begins.
  for (int i = 0; i < 50; ++i) {
    owner->StartRoutine(LoopFrames(&resumptions));
    owner->StartRoutine(LoopSeconds(&resumptions));
    owner->StartRoutine(ParentOfLoop(&resumptions));
  }
  FrameRunner runner(scene);
  runner.RunFrames(2);  // the first frames size the scene's lists
  g_allocations = 0;
  g_countAllocations = true;
  runner.RunFrames(10);
  g_countAllocations = false;
  // Two of the three kinds resume once in each of the 2 + 10 frames: 50 * 12 * 2 = 1200. The
  // LoopSeconds routines come on top, so the check is a lower bound. It proves that the measured
  // frames did real work.
  EXPECT_GE(resumptions, 50 * 12 * 2);
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace vials
