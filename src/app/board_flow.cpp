/*
 * Runs the loop of play: Start begins the stored level, and each TubesFilled event saves the next
 * number and queues StartStoredLevel, which reads it back.
 */
#include "app/board_flow.h"

#include "core/tube_controller.h"
#include "generation/app_settings.h"
#include "platform/haptics.h"
#include "platform/localization.h"
#include "platform/ui/text.h"
#include "presentation/level_controller.h"

namespace vials {

void BoardFlow::OnEnable() {
  if (TubeController* tubes = m_tubeController.Get()) tubes->TubesFilled.Subscribe<&BoardFlow::OnTubesFilled>(this);
}

void BoardFlow::OnDisable() {
  // Mirrors OnEnable, so a disabled flow no longer hears the event.
  if (TubeController* tubes = m_tubeController.Get()) tubes->TubesFilled.Unsubscribe<&BoardFlow::OnTubesFilled>(this);
}

void BoardFlow::Start() { StartStoredLevel(); }

void BoardFlow::StartStoredLevel() {
  const int level = AppSettings::LevelNumber();
  if (LevelController* controller = m_levelController.Get()) controller->StartLevel(level);
  if (Text* label = m_levelLabel.Get()) {
    label->SetText(Localization::Current().Get("level.number", {std::to_string(level)}));
  }
}

void BoardFlow::OnTubesFilled() {
  // Stored before the delayed call, because StartStoredLevel takes no argument and reads the
  // number from the settings.
  AppSettings::SetLevelNumber(AppSettings::NextLevelNumber(AppSettings::LevelNumber()));
  Invoke<&BoardFlow::StartStoredLevel>("StartStoredLevel", NEXT_LEVEL_DELAY);
}

void BoardFlow::OnTubeFilledVibration() { Haptics::Transient({.type = HapticType::MediumImpact}); }

}  // namespace vials
