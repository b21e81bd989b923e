#pragma once
// RewardedAdsController: the add-tube toggle on the game screen. The toggle's state is the
// feature's: on and interactable, an extra empty tube can be taken; not interactable, it has
// been taken in this attempt at the level (the game flow makes it available again on the next
// level, a restart, a level choice or a progress reset).
//
// One tap: the toggle goes off → a Tube reward is asked for on the event bus → the reward
// service grants it inside that raise → an empty tube is added and the board rebuilt, the
// toggle made inert → the toggle is set on again without notifying anyone.

#include "core/events.h"
#include "flow/ui_controller.h"
#include "generation/model_controller.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "presentation/level_controller.h"

namespace vials {

class RewardedAdsController : public Component {
 public:
  // editor references
  void SetButton(Ref<Toggle> toggle) { m_button = std::move(toggle); }
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }
  void SetLevelController(Ref<vials::LevelController> controller) { m_levelController = std::move(controller); }
  void SetVibrationController(Ref<UiController> controller) { m_vibrationController = std::move(controller); }
  void SetAdsIcon(Ref<Image> icon) { _adsIcon = std::move(icon); }
  Toggle* Button() const { return m_button.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowRewardedVideo(bool isOn);
  void OnRewardReceived(AdsRewarEarnedEvent& reward);
  void AddTube();
  void ResetButton();

  Ref<Toggle> m_button;
  Ref<vials::ModelController> m_modelController;
  Ref<vials::LevelController> m_levelController;
  Ref<UiController> m_vibrationController;
  Ref<Image> _adsIcon;  // the advert badge on the toggle, never shown

  Ref<Toggle> m_subscribedButton;
};

}  // namespace vials
