#pragma once
// ProgressObserver: the reward service. Every reward asked for on the event bus is granted at
// once: a RewardedAdsRequest is answered, inside the same raise, by an AdsRewarEarnedEvent of
// the same type and data. Owned by the model controller for its whole life.

#include <memory>

#include "core/events.h"
#include "generation/reward_service.h"

namespace vials {

class ProgressObserver : public RewardService {
 public:
  // Reads the running platform's configuration entry (failing with its error when there is
  // none), then subscribes to reward requests.
  ProgressObserver();
  ~ProgressObserver() override;
  ProgressObserver(const ProgressObserver&) = delete;
  ProgressObserver& operator=(const ProgressObserver&) = delete;

  // The model controller's factory for it.
  static std::unique_ptr<RewardService> Create() { return std::make_unique<ProgressObserver>(); }

  static void SendReward(AdsRewardType reward, std::shared_ptr<IRewardData> data);

  // Nothing is ever pending: rewards are granted within the request.
  void ProcessPendingEvents() override {}

 private:
  void OnRewardRequest(RewardedAdsRequest& request);
};

}  // namespace vials
