#pragma once
// The balls game scene, built in code: the editor's part of the game. It makes the camera, the
// background, the board (model and tube controllers, level controller and view, layout,
// selection, ball animations, burst), the sound sources, the level label and, until the game
// flow takes over, a small flow that starts the stored level and goes on to the next one when
// every tube is filled.

#include <memory>
#include <optional>
#include <string>

#include "app/game_host.h"
#include "platform/render/sprite_library.h"
#include "platform/scene.h"

namespace vials {

class AudioEffectsController;
class BackgroundMusicController;
class LevelController;
class LevelView;
class ModelController;
class SoundBank;
class TubeController;
class TubeSelectionView;

// The tuning values of the balls scene.
struct BallsTuning {
  static constexpr float CAMERA_SIZE = 10.0F;        // half the visible world height
  static constexpr float SEGMENT_HEIGHT = 1.0F;      // one ball slot
  static constexpr float BALL_DIAMETER = 0.9F;
  static constexpr float GLASS_WIDTH = 1.2F;
  static constexpr float GLASS_BELOW_SLOT0 = 0.55F;  // the glass's bottom below the first ball's centre
  static constexpr float ADDITIONAL_HEIGHT = 0.75F;  // glass above the slots (and the lift above it)
  static constexpr float ITEM_WIDTH = 1.2F;
  static constexpr float HORIZONTAL_SPACE_MAX = 10.0F;
  static constexpr float VERTICAL_SPACING = 2.2F;
  static constexpr float BOARD_CENTRE_Y = -1.2F;     // room above for the level number and controls
};

class BallsScene : public GameHost {
 public:
  BallsScene();
  ~BallsScene() override;

  Scene& GetScene() override { return m_scene; }
  // "tube:I": the tap target of the I-th tube view, in model order.
  SceneObject* ResolveTarget(const std::string& target) override;
  std::optional<std::string> DumpLevel() override;

  ModelController& Models() { return *m_modelController; }
  LevelView& View() { return *m_levelView; }

 private:
  void Build();

  std::unique_ptr<SoundBank> m_sounds;
  SpriteLibrary m_sprites;
  Scene m_scene;
  ModelController* m_modelController = nullptr;
  TubeController* m_tubeController = nullptr;
  LevelController* m_levelController = nullptr;
  LevelView* m_levelView = nullptr;
  TubeSelectionView* m_selection = nullptr;
};

}  // namespace vials
