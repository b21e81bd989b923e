#pragma once
// PromoCrackersController: the promo layout's capture button. A click restarts every confetti
// effect and, one second later, saves the screen once per effect as
// "promo_screenshot_<stamp>.png" through the platform's screen capture, the stamp being the
// local time of the capture written YYYY-MM-DD_HH-MM-SS (valid in file names everywhere).

#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/base/wall_clock.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace vials {

class PromoCrackersController : public Component {
 public:
  static constexpr float SCREENSHOT_DELAY = 1.0F;

  // editor values: the effects (objects whose particle systems start again when switched back
  // on) and the capture button
  std::vector<Ref<SceneObject>>& Crackers() { return m_crackers; }
  void SetButton(Ref<vials::Button> button) { m_button = std::move(button); }
  vials::Button* Button() const { return m_button.Get(); }

  void OnRestartClicked();
  void MakeScreenshot();

  // "promo_screenshot_2024-05-01_14-03-07.png"
  static std::string ScreenshotName(const LocalDateTime& moment);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<SceneObject>> m_crackers;
  Ref<vials::Button> m_button;
  Ref<vials::Button> m_subscribedButton;
};

}  // namespace vials
