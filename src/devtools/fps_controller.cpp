#include "devtools/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace vials {

int FpsController::TargetFrameRateFor(int screenRefreshRate) {
  return std::max(MIN_TARGET_FRAME_RATE, screenRefreshRate);
}

std::string FpsController::ReadingText(float fps, int screenRefreshRate) {
  // Rounded up, but a reading a hair above a whole number is that number: the average of a
  // steady 1/60 s settles a few float steps short of it, and 60 frames a second would read 61.
  // Before any frame time was measured (or after a frame of no time) the reading is no number;
  // it shows 0 rather than a nonsense integer.
  const double up = std::ceil(static_cast<double>(fps) - READING_TOLERANCE);
  const long long shown = std::isfinite(up) && up >= 0.0 && up < 1e9 ? static_cast<long long>(up) : 0;
  return "FPS: " + std::to_string(shown) + "\r\nR(T)FPS: " + std::to_string(screenRefreshRate);
}

void FpsController::Start() {
  if (vials::Text* label = m_text.Get()) label->Object().SetActive(false);
  Time::SetTargetFrameRate(TargetFrameRateFor(Time::ScreenRefreshRate()));
}

void FpsController::Update() {
  m_deltaTime += (Time::DeltaTime() - m_deltaTime) * SMOOTHING;
  m_fps = 1.0F / m_deltaTime;
}

void FpsController::OnEnable() { m_routine = StartRoutine(RefreshRoutine()); }

void FpsController::OnDisable() {
  StopRoutine(m_routine);
  m_routine = {};
}

void FpsController::ToggleLabel() {
  if (vials::Text* label = m_text.Get()) label->Object().SetActive(!label->Object().ActiveSelf());
}

Routine FpsController::RefreshRoutine() {
  while (true) {
    if (vials::Text* label = m_text.Get()) label->SetText(ReadingText(m_fps, Time::ScreenRefreshRate()));
    co_await Seconds{REFRESH_PERIOD};
  }
}

}  // namespace vials
