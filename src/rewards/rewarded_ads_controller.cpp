#include "rewards/rewarded_ads_controller.h"

#include "core/event_bus.h"
#include "core/event_trace.h"
#include "platform/scene/scene_object.h"

namespace vials {

void RewardedAdsController::OnEnable() {
  if (Image* badge = _adsIcon.Get()) badge->SetEnabled(false);
  m_subscribedButton = m_button;
  if (Toggle* toggle = m_subscribedButton.Get()) toggle->ValueChanged.Subscribe<&RewardedAdsController::ShowRewardedVideo>(this);
  EventBus<AdsRewarEarnedEvent>::Subscribe<&RewardedAdsController::OnRewardReceived>(this);
}

void RewardedAdsController::OnDisable() {
  if (Toggle* toggle = m_subscribedButton.Get()) {
    toggle->ValueChanged.Unsubscribe<&RewardedAdsController::ShowRewardedVideo>(this);
  }
  m_subscribedButton = nullptr;
  EventBus<AdsRewarEarnedEvent>::Unsubscribe<&RewardedAdsController::OnRewardReceived>(this);
}

void RewardedAdsController::ShowRewardedVideo(bool isOn) {
  if (isOn) {
    ResetButton();
    return;
  }
  // The player has just switched the toggle off: the reward comes back before the raise returns.
  RewardedAdsRequest request(AdsRewardType::Tube, nullptr);
  RaiseTraced(request);
  if (Toggle* toggle = m_button.Get()) toggle->SetIsOnWithoutNotify(true);
}

void RewardedAdsController::OnRewardReceived(AdsRewarEarnedEvent& reward) {
  if (reward.RewardType() != AdsRewardType::Tube) return;
  // The toggle stays on (its tap has it on again once this returns): taken looks the same however
  // the tube came, through the toggle, the cheat or a resume.
  AddTube();
  if (Image* badge = _adsIcon.Get()) badge->Object().SetActive(false);
}

void RewardedAdsController::AddTube() {
  if (vials::ModelController* models = m_modelController.Get()) models->AddEmptyTube();
  if (vials::LevelController* levels = m_levelController.Get()) levels->UpdateLevel();
  if (UiController* flow = m_vibrationController.Get()) {
    // The flow catches up with the rebuilt board: a win cut short, a hint beside a tube.
    flow->OnBoardRebuilt();
    flow->OnButtonPressed();
  }
  if (Toggle* toggle = m_button.Get()) toggle->SetInteractable(false);
}

void RewardedAdsController::ResetButton() {
  Toggle* toggle = m_button.Get();
  if (toggle != nullptr) {
    toggle->SetInteractable(true);
    toggle->SetIsOn(true);
  }
  // The badge's object comes back with the toggle; the badge itself stays switched off.
  if (Image* badge = _adsIcon.Get()) badge->Object().SetActive(true);
}

}  // namespace vials
