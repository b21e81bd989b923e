#pragma once
// LevelController: the one entry through which the game flow puts a level on screen. It has
// the model controller produce the level, the level view rebuild the tubes from it, and reports
// the start to analytics.

#include <functional>

#include "generation/model_controller.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "presentation/level_view.h"

namespace vials {

class LevelController : public Component {
 public:
  const Ref<vials::ModelController>& ModelController() const { return m_modelController; }
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }
  const Ref<vials::LevelView>& LevelView() const { return m_levelView; }
  void SetLevelView(Ref<vials::LevelView> view) { m_levelView = std::move(view); }

  // A fresh layout of level `levelNumber` (from 1): a tutorial, or a generated level that is
  // also saved as the starting layout. Reported as "LevelStart" and a progression Start.
  void StartLevel(int levelNumber);
  // The starting layout of level `levelNumber` again. Reported as "LevelRestart" and, like a
  // start, a progression Start.
  void RestartLevel(int levelNumber);
  // Level `levelNumber` as the player left it: its saved starting layout, then `replay` (which
  // changes the current level in place) before the views are built, so nothing animates. When
  // the saved layout cannot be read, the fresh one is played without `replay`.
  // Reported as a start, since it is one: "LevelStart" and a progression Start.
  void ResumeLevel(int levelNumber, const std::function<void()>& replay);
  // Rebuilds the views from the current level without producing a new one (after an added
  // tube).
  void UpdateLevel();

 private:
  vials::ModelController& Models() const;
  void ReportStart(int levelNumber);

  Ref<vials::ModelController> m_modelController;
  Ref<vials::LevelView> m_levelView;
};

}  // namespace vials
