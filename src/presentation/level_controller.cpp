/*
 * Each entry point first changes the model controller's current level, then has the view rebuilt
 * from it, and sends its analytics last. A missing model controller or level view throws before
 * that last step, so a level that could not be shown is not reported.
 */
#include "presentation/level_controller.h"

#include <stdexcept>
#include <string>

#include "platform/services/analytics.h"

namespace vials {

namespace {
// Level 7 is reported as "level_7".
std::string ProgressionName(int levelNumber) { return "level_" + std::to_string(levelNumber); }
}  // namespace

vials::ModelController& LevelController::Models() const {
  vials::ModelController* models = m_modelController.Get();
  if (models == nullptr) throw std::logic_error("LevelController has no model controller");
  return *models;
}

void LevelController::StartLevel(int levelNumber) {
  Models().Generate(levelNumber);
  UpdateLevel();
  ReportStart(levelNumber);
}

void LevelController::ResumeLevel(int levelNumber, const std::function<void()>& replay) {
  // Steps played onto a fresh layout (the saved one unreadable) would make a board never dealt.
  if (Models().Reload(levelNumber) && replay) replay();
  UpdateLevel();
  ReportStart(levelNumber);
}

void LevelController::ReportStart(int levelNumber) {
  EventLogger::SendEvent("LevelStart", {{"level", levelNumber}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Start, ProgressionName(levelNumber));
}

void LevelController::RestartLevel(int levelNumber) {
  // Whether the saved layout or a fresh one came back makes no difference here, as no steps are
  // replayed onto it.
  Models().Reload(levelNumber);
  UpdateLevel();
  EventLogger::SendEvent("LevelRestart", {{"level", levelNumber}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Start, ProgressionName(levelNumber));
}

void LevelController::UpdateLevel() {
  vials::LevelView* view = m_levelView.Get();
  if (view == nullptr) throw std::logic_error("LevelController has no level view");
  view->Setup(&Models().Level());
}

}  // namespace vials
