#pragma once
// Routines: procedures that run over several frames, written as C++20 coroutines.
//
//   Routine Component::FadeRoutine(float seconds) {
//     co_await NextFrame{};          // resume in the next frame
//     co_await Seconds{seconds};     // resume in the first frame at least `seconds` later
//     Routine step = OtherRoutine(); // run another routine as a step of this one:
//     co_await step;                 //   this one resumes in the very frame the step ends
//   }
//   RoutineHandle h = StartRoutine(FadeRoutine(0.5F));  // runs at once up to its first wait
//   StopRoutine(h);                  // destroys it and the step it waits on, down the chain
//
// Rules a routine can rely on:
// - Every wait lasts at least one frame; `Seconds{0}` is one frame.
// - A step that ends without waiting lets its parent go on at once, without a frame's pause.
// - Awaiting a routine consumes it (the parent's frame owns it from then on); awaiting an empty
//   or already consumed Routine does nothing.
// - An exception escaping a routine or a step is logged with the owner's name and ends that
//   routine or step only; a parent whose step died goes on as if the step had ended.
// - Stopping destroys the frames from the innermost step outwards, so locals' destructors run and
//   a step's locals die before the parent's they may refer to. A routine that stops itself (or
//   whose owner it destroys) runs on to its next wait and is destroyed there.
// - A routine called on a component (a member routine, or a free one whose first parameter is a
//   component reference) ends once that component is destroyed, before its memory goes; as a step
//   it ends and its parent goes on (in that frame or the next). So `this` in a member routine,
//   locals' destructors included, never dangles.
// - No allocation while a routine waits; creating a routine allocates its frame once.
//
// GCC 12: do not write a coroutine as a capturing lambda (captures dangle after the first wait)
// and bind a step to a named local before awaiting it when its arguments are temporaries.

#include <coroutine>
#include <cstdint>
#include <optional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/ref.h"

namespace vials {

class Component;
class FrameClock;
class RoutineRunner;

// The value a routine function returns: owns the routine's frame until it is started or awaited.
class Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  // What the runner keeps about one started routine (the top of a chain of steps).
  struct RootState {
    CoHandle top;
    CoHandle leaf;  // the innermost frame, the one that waits
    RoutineRunner* runner = nullptr;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    std::int64_t waitFrame = 0;  // resumable only in a later frame than this
    double deadline = 0.0;       // and once the clock has reached this
    bool executing = false;      // its code is on the call stack: stopping must wait
    bool stopRequested = false;
  };

  struct promise_type {
    promise_type() = default;
    // A member routine of a component (or one whose first parameter is a component reference)
    // remembers that component, so that its destruction ends the routine before `this` dangles.
    template <typename Self, typename... Args>
      requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, Args&...) : creatorLife(self.Life()) {}
    ~promise_type();

    Routine get_return_object() noexcept { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    bool CreatorDestroyed() const { return creatorLife && !creatorLife->alive; }

    RootState* root = nullptr;  // the chain this frame runs in; none until started or awaited
    CoHandle parent;            // the frame awaiting this one, if it is a step
    CoHandle child;             // the step this frame awaits; owned by this frame
    std::shared_ptr<LifeToken> creatorLife;
    RootState rootState;  // used when this frame is the top of a chain
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False once started or awaited (or when default-constructed).
  bool Valid() const { return static_cast<bool>(m_handle); }

  // Hands the frame over (to the runner or to an awaiting parent).
  CoHandle Release() { return std::exchange(m_handle, {}); }

 private:
  explicit Routine(CoHandle handle) : m_handle(handle) {}
  CoHandle m_handle;
};

// Identifies a started routine, to stop it or ask whether it still runs. Stays safe to use after
// the routine ended (stopping it then does nothing). Default: no routine.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle handle) const noexcept;
  void await_resume() const noexcept {}
};

// co_await Seconds{t}: resume in the first frame whose clock has advanced by at least t seconds
// (at least one frame; a negative or NaN t counts as 0).
struct Seconds {
  float seconds = 0.0F;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle handle) const noexcept;
  void await_resume() const noexcept {}
};

// The awaiter of `co_await routine`: runs the routine as a step of the awaiting one.
class StepAwaiter {
 public:
  explicit StepAwaiter(Routine::CoHandle step) : m_step(step) {}
  StepAwaiter(const StepAwaiter&) = delete;
  StepAwaiter& operator=(const StepAwaiter&) = delete;
  ~StepAwaiter();

  bool await_ready() const noexcept { return !m_step; }
  bool await_suspend(Routine::CoHandle parent) noexcept;
  void await_resume() noexcept;

 private:
  Routine::CoHandle m_step;    // until await_suspend hands it to the parent's frame
  Routine::CoHandle m_parent;  // set once the step runs
};

inline StepAwaiter operator co_await(Routine&& routine) { return StepAwaiter(routine.Release()); }
inline StepAwaiter operator co_await(Routine& routine) { return StepAwaiter(routine.Release()); }

// Runs the routines of one scene: starts them, resumes the due ones once per frame, stops them.
// Routines resume in the order they were started.
class RoutineRunner {
 public:
  explicit RoutineRunner(FrameClock& clock) : m_clock(clock) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine at once up to its first wait; `owner` names it in logs and stops it when
  // deactivated or destroyed. An empty routine gives an empty handle.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  // Stops every routine (the scene's teardown).
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over (frame step 5).
  void ResumeDue();
  // Ends the steps whose component has been destroyed, before the scene frees it (frame step 7):
  // their parents resume in the next frame; a routine whose top frame it was is stopped.
  void CutDestroyedSteps();

  int RunningCount() const;
  // When the earliest `Seconds` wait ends, on the clock's elapsed time; none when no routine
  // waits for time (routines waiting for the next frame do not count).
  std::optional<double> NextDeadline() const;
  FrameClock& Clock() const { return m_clock; }

 private:
  struct Slot {
    std::uint64_t id = 0;
    Routine::CoHandle top;  // none once finished or stopped; the slot goes at the next compaction
    Component* owner = nullptr;
  };

  enum class Cut { None, Step, Top };
  void Drive(Routine::RootState& state);
  Cut CutDestroyedSteps(Routine::RootState& state);
  void Finish(Slot& slot);
  Slot* Find(std::uint64_t id);
  const Slot* Find(std::uint64_t id) const;
  void CompactIfSafe();

  FrameClock& m_clock;
  std::vector<Slot> m_slots;  // in start order, so ids ascend
  int m_busy = 0;             // nesting of drives and walks: slots are only compacted at 0
  bool m_hasDeadSlots = false;
};

}  // namespace vials
