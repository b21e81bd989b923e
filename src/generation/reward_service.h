#pragma once
// RewardService: what the model controller needs of the reward service it owns. The service
// itself (ProgressObserver) lives with the other services, which come after generation; the
// scene hands the model controller a factory for it, so the dependency points the allowed way.

#include <functional>
#include <memory>

namespace vials {

class RewardService {
 public:
  virtual ~RewardService() = default;
  // Called by the model controller once per frame.
  virtual void ProcessPendingEvents() = 0;
};

using RewardServiceFactory = std::function<std::unique_ptr<RewardService>()>;

}  // namespace vials
