#pragma once
// Delayed calls of one scene: a call by name on behalf of an owner (a component's Invoke, a
// delayed destroy), run once in the frame step after routines. A call whose owner is destroyed
// never runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ref.h"

namespace vials {

class FrameClock;

class DelayedCalls {
 public:
  explicit DelayedCalls(FrameClock& clock) : m_clock(clock) {}

  // Due `seconds` from now, and not before the next frame.
  void Schedule(const void* owner, std::shared_ptr<LifeToken> ownerLife, std::string name, double seconds,
                std::function<void()> action);
  // Cancels the owner's pending calls of this name.
  void Cancel(const void* owner, const std::string& name);
  // Cancels every pending call of the owner.
  void CancelAll(const void* owner);
  bool IsPending(const void* owner, const std::string& name) const;
  int PendingCount() const;
  // When the earliest pending call is due, on the clock's elapsed time; none without one.
  std::optional<double> NextDue() const;
  void Clear() { m_calls.clear(); }

  // Runs the due calls, earliest due first (ties in the order they were made). Calls made by
  // these calls wait at least until the next frame.
  void RunDue();

 private:
  struct Call {
    std::uint64_t sequence = 0;
    const void* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    double due = 0.0;
    std::int64_t frame = 0;  // the frame it was made in
    std::function<void()> action;
    bool done = false;  // ran or cancelled; removed after the walk
  };

  bool Pending(const Call& call) const { return !call.done && call.ownerLife->alive; }

  FrameClock& m_clock;
  std::vector<Call> m_calls;
  std::vector<std::size_t> m_due;  // reused each frame
  std::uint64_t m_lastSequence = 0;
  bool m_running = false;
};

}  // namespace vials
