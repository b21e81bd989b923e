#pragma once
// The balls game scene, built in code: the editor's part of the game. It makes the camera, the
// themed background, the board (model and tube controllers, level controller and view, layout,
// selection, ball animations, burst), the sound sources, the interface (level number, controls,
// dialogs, confetti, tutorial hints), the backgrounds collection with one card per theme, the
// add-tube reward toggle, and the game flow controller that runs it all.
//
// Script targets, besides scene paths and "tube:I": "menu", "replay", "add" (the controls),
// "next" (the congratulations' button), "menu.close", "menu.sound", "menu.vibration",
// "menu.reset", "menu.background" (the open settings menu), "confirm.cancel", "confirm.done"
// (the open reset question), "hint.close" (the colour hint's button), "backgrounds.item:K" (the
// K-th picture of the open backgrounds collection, from 0), "backgrounds.close" and "skip" (the
// developer's skip button).

#include <memory>
#include <optional>
#include <string>

#include "app/balls_interface.h"
#include "app/game_host.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"

namespace vials {

class AudioEffectsController;
class BackgroundsCollectionController;
class RewardedAdsController;
class BackgroundMusicController;
class BoardFit;
class LevelController;
class LevelView;
class ModelController;
class SoundBank;
class TubeController;
class TubeSelectionView;
class ThemeController;
class UiController;

struct BallsSceneOptions {
  // The developer's skip button; from the environment: VIALS_DEVELOPER=1.
  bool developer = false;

  static BallsSceneOptions FromEnvironment();
};

// The tuning values of the balls scene.
struct BallsTuning {
  static constexpr float CAMERA_SIZE = 10.0F;        // half the visible world height
  static constexpr float SEGMENT_HEIGHT = 1.0F;      // one ball slot
  static constexpr float BALL_DIAMETER = 0.9F;
  static constexpr float GLASS_WIDTH = 1.2F;
  static constexpr float GLASS_BELOW_SLOT0 = 0.55F;  // the glass's bottom below the first ball's centre
  static constexpr float ADDITIONAL_HEIGHT = 0.75F;  // glass above the slots (and the lift above it)
  // A tube's tap target reaches from its foot up to the lift point (the top pivot, this far
  // above the glass's top), over the lifted ball.
  static constexpr float TAP_REACH_ABOVE = ADDITIONAL_HEIGHT + GLASS_BELOW_SLOT0;
  // Move speeds, world units a second: a move to a neighbour lands in about a third of a second,
  // the longest of a twelve-tube board (a diagonal across both rows) in about seven tenths. The
  // lift's speed is also the drop's (which eases in, like a fall, at this average speed).
  static constexpr float LIFT_SPEED = 32.0F;
  static constexpr float FLIGHT_SPEED = 26.0F;
  static constexpr float ITEM_WIDTH = 1.2F;
  static constexpr float HORIZONTAL_SPACE_MAX = 10.0F;
  static constexpr float VERTICAL_SPACING = 2.2F;
  static constexpr float BOARD_CENTRE_Y = -1.2F;     // room above for the level number and controls
  // How far the board reaches beyond its layout cells (a tube's cell runs from its foot to its
  // top slot): above, the lift point two units over the top slot, the flying ball's radius and
  // the rise of its arc over the top row; below, the glass's foot; beside, a little room past the glass's edge.
  static constexpr float REACH_ABOVE = 3.0F;
  static constexpr float REACH_BELOW = 0.1F;
  static constexpr float REACH_BESIDE = 0.25F;
  // hints: a hint's root stands this far beside its tube's node; one world unit is this many
  // units of the reference canvas (its height over the camera's); the colour hint below the board
  static constexpr float HINT_HORIZONTAL_OFFSET = 1.6F;
  static constexpr float HINT_UNITS_PER_WORLD_UNIT = 1920.0F / (2.0F * CAMERA_SIZE);
  static constexpr float COLOR_HINT_Y = -6.3F;
};

class BallsScene : public GameHost {
 public:
  explicit BallsScene(BallsSceneOptions options = BallsSceneOptions::FromEnvironment());
  ~BallsScene() override;

  Scene& GetScene() override { return m_scene; }
  // "tube:I": the tap target of the I-th tube view, in model order.
  SceneObject* ResolveTarget(const std::string& target) override;
  std::optional<std::string> DumpLevel() override;
  std::optional<nlohmann::json> DumpHint() override;
  std::optional<nlohmann::json> DumpLayout(int width, int height) override;

  ModelController& Models() { return *m_modelController; }
  LevelView& View() { return *m_levelView; }
  UiController& Flow() { return *m_flow; }
  ThemeController& Themes() { return *m_themeController; }
  BackgroundsCollectionController& Backgrounds() { return *m_backgrounds; }
  const BallsInterface& Interface() const { return m_interface; }

 private:
  void Build();
  void BuildTheme(SceneObject& background, SceneObject& decoration);
  void BuildBackgroundsCollection();
  SceneObject* ResolveAlias(const std::string& target) const;

  BallsSceneOptions m_options;

  std::unique_ptr<SoundBank> m_sounds;
  SpriteLibrary m_sprites;
  Scene m_scene;
  ModelController* m_modelController = nullptr;
  TubeController* m_tubeController = nullptr;
  LevelController* m_levelController = nullptr;
  LevelView* m_levelView = nullptr;
  TubeSelectionView* m_selection = nullptr;
  ThemeController* m_themeController = nullptr;
  UiController* m_flow = nullptr;
  BackgroundsCollectionController* m_backgrounds = nullptr;
  RewardedAdsController* m_rewards = nullptr;
  BoardFit* m_fit = nullptr;
  BallsInterface m_interface;
};

}  // namespace vials
