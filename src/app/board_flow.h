#pragma once
// BoardFlow: the game's flow until the full flow controller runs it — starts the stored level
// before the first frame and, once every tube is filled, stores the next level number and
// starts that level after a short pause for the burst.

#include "interaction/tube_filled_feedback.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace vials {

class LevelController;
class TubeController;
class Text;

class BoardFlow : public Component, public TubeFilledFeedback {
 public:
  static constexpr float NEXT_LEVEL_DELAY = 1.5F;

  void SetLevelController(Ref<LevelController> controller) { m_levelController = std::move(controller); }
  void SetTubeController(Ref<TubeController> controller) { m_tubeController = std::move(controller); }
  void SetLevelLabel(Ref<Text> label) { m_levelLabel = std::move(label); }

  void OnTubeFilledVibration() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void StartStoredLevel();
  void OnTubesFilled();

  Ref<LevelController> m_levelController;
  Ref<TubeController> m_tubeController;
  Ref<Text> m_levelLabel;
};

}  // namespace vials
