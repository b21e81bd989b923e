/*
 * Keeps the scheduled calls in one list and runs those that have come due, in one pass. Schedule
 * stamps each call with a due time and the current frame; cancelling only marks it done, and
 * RunDue erases dead entries after its walk. The indices RunDue collects therefore stay valid
 * while the actions it runs schedule or cancel other calls.
 */
#include "platform/scene/delayed_calls.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.h"

namespace vials {

namespace {
constexpr double DUE_TOLERANCE = 1e-6;  // as for routine waits: fixed frame times drift by ulps
}

void DelayedCalls::Schedule(const void* owner, std::shared_ptr<LifeToken> ownerLife, std::string name,
                            double seconds, std::function<void()> action) {
  if (!ownerLife || !ownerLife->alive || !action) return;
  // A NaN due time would never compare as reached, and as the first entry it would hide later ones
  // from NextDue.
  if (std::isnan(seconds) || seconds < 0.0) seconds = 0.0;
  Call call;
  call.sequence = ++m_lastSequence;
  call.owner = owner;
  call.ownerLife = std::move(ownerLife);
  call.name = std::move(name);
  call.due = m_clock.Elapsed() + seconds;
  call.frame = m_clock.FrameCount();
  call.action = std::move(action);
  m_calls.push_back(std::move(call));
}

void DelayedCalls::Cancel(const void* owner, const std::string& name) {
  // Marked, not erased: an action may cancel while RunDue still holds indices into m_calls.
  for (Call& call : m_calls) {
    if (call.owner == owner && call.name == name) call.done = true;
  }
}

void DelayedCalls::CancelAll(const void* owner) {
  for (Call& call : m_calls) {
    if (call.owner == owner) call.done = true;
  }
}

bool DelayedCalls::IsPending(const void* owner, const std::string& name) const {
  return std::any_of(m_calls.begin(), m_calls.end(),
                     [&](const Call& call) { return call.owner == owner && call.name == name && Pending(call); });
}

int DelayedCalls::PendingCount() const {
  return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [this](const Call& call) { return Pending(call); }));
}

std::optional<double> DelayedCalls::NextDue() const {
  std::optional<double> next;
  for (const Call& call : m_calls) {
    if (Pending(call) && (!next || call.due < *next)) next = call.due;
  }
  return next;
}

void DelayedCalls::RunDue() {
  // A nested run would refill m_due and erase entries under the outer walk. The guard below resets
  // the flag even when an action throws.
  if (m_calls.empty() || m_running) return;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(m_running);
  const std::int64_t frame = m_clock.FrameCount();
  const double now = m_clock.Elapsed() + DUE_TOLERANCE;
  m_due.clear();
  for (std::size_t i = 0; i < m_calls.size(); ++i) {
    const Call& call = m_calls[i];
    // A call with 0 seconds made in frame 7 is due by time at once, but 7 < 7 fails, so it runs in
    // frame 8 at the earliest.
    if (Pending(call) && call.frame < frame && call.due <= now) m_due.push_back(i);
  }
  std::sort(m_due.begin(), m_due.end(), [this](std::size_t a, std::size_t b) {
    const Call& x = m_calls[a];
    const Call& y = m_calls[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  for (std::size_t index : m_due) {
    Call& call = m_calls[index];
    if (!Pending(call)) continue;  // cancelled by an earlier call, or its owner destroyed
    // Set before the action runs, so IsPending already reads false inside it and a throwing action
    // is not repeated.
    call.done = true;
    // Moved out first: the call may schedule more, which can move m_calls.
    std::function<void()> action = std::move(call.action);
    action();
  }
  std::erase_if(m_calls, [](const Call& call) { return call.done || !call.ownerLife->alive; });
}

}  // namespace vials
