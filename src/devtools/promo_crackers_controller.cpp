/*
 * Restarts the promo effects on a click and schedules the screen captures that follow. The click
 * subscription lasts while the component is enabled.
 */
#include "devtools/promo_crackers_controller.h"

#include <cstdio>

#include "platform/render/screen_capture.h"

namespace vials {

std::string PromoCrackersController::ScreenshotName(const LocalDateTime& moment) {
  // A four-digit year gives 19 characters plus the terminator, well inside the buffer.
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", moment.year, moment.month, moment.day, moment.hour,
                moment.minute, moment.second);
  return std::string("promo_screenshot_") + stamp + ".png";
}

void PromoCrackersController::OnEnable() {
  // Remembers which button was subscribed, so OnDisable leaves that same one even if SetButton has
  // replaced m_button meanwhile.
  m_subscribedButton = m_button;
  if (vials::Button* button = m_subscribedButton.Get()) button->Clicked.Subscribe<&PromoCrackersController::OnRestartClicked>(this);
}

void PromoCrackersController::OnDisable() {
  if (vials::Button* button = m_subscribedButton.Get()) {
    button->Clicked.Unsubscribe<&PromoCrackersController::OnRestartClicked>(this);
  }
  m_subscribedButton = nullptr;
}

void PromoCrackersController::OnRestartClicked() {
  for (const Ref<SceneObject>& cracker : m_crackers) {
    if (SceneObject* effect = cracker.Get()) {
      // Switching on an object that is already active would restart nothing, hence off first.
      effect->SetActive(false);
      effect->SetActive(true);
    }
    // Outside the null test: an entry whose object is gone still schedules a capture, and an empty
    // list schedules none.
    Invoke<&PromoCrackersController::MakeScreenshot>("MakeScreenshot", SCREENSHOT_DELAY);
  }
}

void PromoCrackersController::MakeScreenshot() { ScreenCapture::CaptureScreenshot(ScreenshotName(WallClock::Now())); }

}  // namespace vials
