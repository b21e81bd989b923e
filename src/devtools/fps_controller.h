#pragma once
// FpsController: sets the game's target frame rate once (the larger of 30 and the screen's
// refresh rate) and keeps a smoothed frame-rate reading in a label for developers, refreshed
// every half second. The label is hidden at start; a developer control shows and hides it.

#include <string>

#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/text.h"

namespace vials {

class FpsController : public Component {
 public:
  static constexpr int MIN_TARGET_FRAME_RATE = 30;
  static constexpr float SMOOTHING = 0.1F;      // share of each new frame time in the average
  static constexpr float REFRESH_PERIOD = 0.5F;  // seconds between texts
  static constexpr double READING_TOLERANCE = 1e-3;  // frames a second a reading may be over a whole number

  void SetText(Ref<vials::Text> text) { m_text = std::move(text); }
  vials::Text* Label() const { return m_text.Get(); }

  float DeltaTime() const { return m_deltaTime; }
  float Fps() const { return m_fps; }
  bool IsRefreshing() const { return IsRoutineRunning(m_routine); }

  // The developer control: shows the hidden label, hides the shown one.
  void ToggleLabel();

  static int TargetFrameRateFor(int screenRefreshRate);
  // "FPS: 60\r\nR(T)FPS: 60": the reading rounded up, then the screen's refresh rate.
  static std::string ReadingText(float fps, int screenRefreshRate);

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine RefreshRoutine();

  Ref<vials::Text> m_text;
  float m_deltaTime = 0.0F;
  float m_fps = 0.0F;
  RoutineHandle m_routine;
};

}  // namespace vials
