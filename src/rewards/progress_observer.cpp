#include "rewards/progress_observer.h"

#include "core/event_bus.h"
#include "core/event_trace.h"
#include "rewards/platform_config.h"

namespace vials {

ProgressObserver::ProgressObserver() {
  // The entry holds no key this service uses; reading it makes a missing entry fail here.
  ProjectConfig::Get();
  EventBus<RewardedAdsRequest>::Subscribe<&ProgressObserver::OnRewardRequest>(this);
}

ProgressObserver::~ProgressObserver() {
  EventBus<RewardedAdsRequest>::Unsubscribe<&ProgressObserver::OnRewardRequest>(this);
}

void ProgressObserver::SendReward(AdsRewardType reward, std::shared_ptr<IRewardData> data) {
  AdsRewarEarnedEvent earned(reward, std::move(data));
  RaiseTraced(earned);
}

void ProgressObserver::OnRewardRequest(RewardedAdsRequest& request) {
  SendReward(request.RewardType(), request.RewardData());
}

}  // namespace vials
