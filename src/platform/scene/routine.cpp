/*
 * Runs coroutines as routines that may wait on nested steps. The promises form a chain from the
 * top frame to the innermost step, and a root state shared by the chain records which frame to
 * resume (leaf) and when. An awaiter stores the wait through WaitIn; ResumeDue later resumes the
 * leaf through Drive, which climbs to the parents as steps end. The runner owns started frames in
 * m_slots, sorted by id. Finish empties a slot and destroys its frames, while the slot itself is
 * removed only when no walk is active.
 */
#include "platform/scene/routine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/scene/component.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace vials {

namespace {
// Clock sums of fixed frame times drift by a few ulps; a wait of 2 s at 0.1 s frames must still
// end on the 20th frame.
constexpr double DEADLINE_TOLERANCE = 1e-6;

// Starts at 1, because Find treats id 0 as no routine. Rising ids keep m_slots sorted as slots are
// appended.
std::uint64_t NextRoutineId() {
  static std::uint64_t last = 0;
  return ++last;
}

// Destroys a frame and the steps below it, innermost first.
void DestroyChain(Routine::CoHandle top) {
  for (;;) {
    Routine::CoHandle frame = top;
    Routine::CoHandle parent;
    while (frame.promise().child) {
      parent = frame;
      frame = frame.promise().child;
    }
    if (!parent) {
      top.destroy();
      return;
    }
    parent.promise().child = {};
    frame.destroy();
  }
}

void WaitIn(Routine::CoHandle handle, double seconds) {
  Routine::RootState& root = *handle.promise().root;
  const FrameClock& clock = root.runner->Clock();
  // The innermost waiting frame is the one to resume, not the top of the routine.
  root.leaf = handle;
  root.waitFrame = clock.FrameCount();
  root.deadline = clock.Elapsed() + seconds;
}
}  // namespace

// [SECTION] Routine

Routine::promise_type::~promise_type() {
  if (child) DestroyChain(child);
}

// The exception stops here: a failed step counts as ended, and the parent waiting on it goes on as
// after a normal end.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    std::string what = "unknown exception";
    try {
      throw;
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    std::string owner = "(no owner)";
    if (root != nullptr && root->owner != nullptr && root->owner->HasObject()) owner = root->owner->Object().Name();
    Log::Error("routine of '" + owner + "' ended by an exception: " + what);
  } catch (...) {
    // logging itself failed (out of memory): the routine still ends quietly
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

// [SECTION] awaiters

void NextFrame::await_suspend(Routine::CoHandle handle) const noexcept { WaitIn(handle, -1.0); }

void Seconds::await_suspend(Routine::CoHandle handle) const noexcept {
  // NaN and negative waits become 0, which still ends no earlier than the next frame.
  const double wait = std::isnan(seconds) || seconds < 0.0F ? 0.0 : static_cast<double>(seconds);
  WaitIn(handle, wait);
}

StepAwaiter::~StepAwaiter() {
  if (m_step) m_step.destroy();
}

bool StepAwaiter::await_suspend(Routine::CoHandle parent) noexcept {
  Routine::CoHandle step = std::exchange(m_step, {});
  // Links and root are set before the step runs: its own waits reach the runner through the root,
  // and stopping the routine finds the step through child.
  m_parent = parent;
  Routine::promise_type& promise = step.promise();
  promise.parent = parent;
  promise.root = parent.promise().root;
  parent.promise().child = step;
  // Running the step here (not by symmetric transfer) keeps the stack flat for a long series of
  // steps that end at once, also at -O0 where no tail call is emitted.
  step.resume();
  // False lets the parent go on at once, as the step has already ended; true keeps it suspended
  // until Drive climbs back to it.
  return !step.done();
}

// Frees the ended step before the parent continues. The child link is already empty when the step
// was cut because its creator was destroyed.
void StepAwaiter::await_resume() noexcept {
  if (!m_parent) return;
  Routine::CoHandle step = std::exchange(m_parent.promise().child, {});
  if (step) DestroyChain(step);
}

// [SECTION] RoutineRunner

RoutineRunner::~RoutineRunner() { StopEverything(); }

void RoutineRunner::StopEverything() {
  ++m_busy;  // no compaction while the loop walks the slots
  // The size is read anew each time, so routines started by destructors during the loop are
  // stopped too.
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].top) Stop(RoutineHandle{m_slots[i].id});
  }
  --m_busy;
  CompactIfSafe();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  Routine::CoHandle top = routine.Release();
  if (!top) return {};
  Routine::promise_type& promise = top.promise();
  Routine::RootState& state = promise.rootState;
  promise.root = &state;
  state.top = top;
  state.leaf = top;
  state.runner = this;
  state.owner = &owner;
  state.id = NextRoutineId();
  state.waitFrame = m_clock.FrameCount();
  // Added before the first run, so a routine started from inside this one gets a higher id and a
  // later slot, as the binary search in Find needs.
  m_slots.push_back(Slot{state.id, top, &owner});
  ++owner.m_routineCount;
  const std::uint64_t id = state.id;

  Drive(state);
  if (state.stopRequested || top.done()) {
    // Looked up again by id, because routines started during Drive may have moved the slots.
    if (Slot* slot = Find(id)) Finish(*slot);
  }
  CompactIfSafe();
  return RoutineHandle{id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
  Slot* slot = Find(handle.id);
  if (slot == nullptr || !slot->top) return;
  Routine::RootState& state = *slot->top.promise().root;
  // A frame on the call stack cannot be destroyed. It runs on to its next suspension, and then
  // Start or ResumeDue finishes it.
  if (state.executing) {
    state.stopRequested = true;
    return;
  }
  Finish(*slot);
  CompactIfSafe();
}

void RoutineRunner::StopAll(const Component& owner) {
  if (owner.m_routineCount == 0) return;
  ++m_busy;  // no compaction while the loop walks the slots
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].owner == &owner && m_slots[i].top) Stop(RoutineHandle{m_slots[i].id});
  }
  --m_busy;
  CompactIfSafe();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  const Slot* slot = Find(handle.id);
  return slot != nullptr && slot->top && !slot->top.promise().root->stopRequested;
}

int RoutineRunner::RunningCount() const {
  // Routines asked to stop no longer count, although their slots are still in use.
  int count = 0;
  for (const Slot& slot : m_slots) {
    if (slot.top && !slot.top.promise().root->stopRequested) ++count;
  }
  return count;
}

// Frame waits and deadlines already reached are left out, so none does not mean that nothing is
// running.
std::optional<double> RoutineRunner::NextDeadline() const {
  std::optional<double> next;
  const double now = m_clock.Elapsed();
  for (const Slot& slot : m_slots) {
    if (!slot.top) continue;
    const double deadline = slot.top.promise().root->deadline;
    if (deadline > now && (!next || deadline < *next)) next = deadline;
  }
  return next;
}

void RoutineRunner::ResumeDue() {
  ++m_busy;
  const std::int64_t frame = m_clock.FrameCount();
  const double now = m_clock.Elapsed() + DEADLINE_TOLERANCE;
  // Routines started during this walk have already run their first step.
  const std::size_t count = m_slots.size();
  for (std::size_t i = 0; i < count; ++i) {
    Routine::CoHandle top = m_slots[i].top;
    if (!top) continue;
    Routine::RootState& state = *top.promise().root;
    // Both conditions must hold: a wait of 0 seconds made in frame 7 is refused in frame 7 and
    // resumed in frame 8.
    if (state.waitFrame >= frame || state.deadline > now) continue;
    if (CutDestroyedSteps(state) == Cut::Top) {
      Finish(m_slots[i]);
      continue;
    }
    Drive(state);
    // The slot is indexed afresh, since Drive can grow the vector; m_busy keeps the index itself
    // from shifting.
    if (state.stopRequested || top.done()) Finish(m_slots[i]);
  }
  --m_busy;
  CompactIfSafe();
}

// Resumes the leaf and then each parent whose step has ended, until a frame waits, the top ends or
// a stop is requested. It leaves the slot alone; the callers finish it.
void RoutineRunner::Drive(Routine::RootState& state) {
  ++m_busy;
  state.executing = true;
  Routine::CoHandle frame = state.leaf;
  for (;;) {
    frame.resume();
    if (state.stopRequested || !frame.done()) break;
    // A step ended after waiting: its parent goes on in this same frame.
    Routine::CoHandle parent = frame.promise().parent;
    if (!parent) break;
    // Moved up first, because the parent's await_resume destroys the ended step's frame.
    state.leaf = parent;
    frame = parent;
  }
  state.executing = false;
  --m_busy;
}

// Searches from the top, so the outermost destroyed step is cut together with everything below it.
// A destroyed creator of the top frame ends the whole routine, which the caller must finish.
RoutineRunner::Cut RoutineRunner::CutDestroyedSteps(Routine::RootState& state) {
  for (Routine::CoHandle frame = state.top; frame; frame = frame.promise().child) {
    if (!frame.promise().CreatorDestroyed()) continue;
    if (frame == state.top) return Cut::Top;
    Routine::CoHandle parent = frame.promise().parent;
    parent.promise().child = {};
    DestroyChain(frame);
    state.leaf = parent;
    return Cut::Step;
  }
  return Cut::None;
}

void RoutineRunner::CutDestroyedSteps() {
  ++m_busy;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (!m_slots[i].top) continue;
    Routine::RootState& state = *m_slots[i].top.promise().root;
    if (state.executing) continue;  // on the call stack: cut at its next resumption instead
    const Cut cut = CutDestroyedSteps(state);
    if (cut == Cut::Top) {
      Finish(m_slots[i]);
    } else if (cut == Cut::Step) {
      // the parent goes on in the next frame, as after a frame wait
      state.waitFrame = m_clock.FrameCount();
      // Otherwise the parent would still sit out the cut step's deadline, for example the rest of
      // a 30 s wait.
      state.deadline = 0.0;
    }
  }
  --m_busy;
  CompactIfSafe();
}

// The owner must still exist here, as its count is lowered. The slot is emptied first and not
// touched after DestroyChain, whose destructors may call back into the runner and move the slots.
void RoutineRunner::Finish(Slot& slot) {
  Routine::CoHandle top = std::exchange(slot.top, {});
  --slot.owner->m_routineCount;
  m_hasDeadSlots = true;
  DestroyChain(top);
}

RoutineRunner::Slot* RoutineRunner::Find(std::uint64_t id) {
  return const_cast<Slot*>(static_cast<const RoutineRunner*>(this)->Find(id));
}

const RoutineRunner::Slot* RoutineRunner::Find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  auto found = std::lower_bound(m_slots.begin(), m_slots.end(), id,
                                [](const Slot& slot, std::uint64_t value) { return slot.id < value; });
  return found != m_slots.end() && found->id == id ? &*found : nullptr;
}

// m_busy is a counter because walks nest, and only the outermost one may let indices shift.
// Erasing keeps the order, so the ids stay sorted.
void RoutineRunner::CompactIfSafe() {
  if (m_busy != 0 || !m_hasDeadSlots) return;
  std::erase_if(m_slots, [](const Slot& slot) { return !slot.top; });
  m_hasDeadSlots = false;
}

}  // namespace vials
