#pragma once
// The game scene, built in code: the editor's part of the game. GameScene builds what both
// games share — the camera, the themed background, the models and rules, the sound sources,
// the board (level controller and view, layout, selection, burst), the interface (level number,
// controls, dialogs, confetti, tutorial hints), the backgrounds collection with one card per
// theme, the add-tube reward toggle and the game flow controller that runs it all — and asks
// the variant (game_board.h) for its tube template and animations. The settings menu's game
// switch replaces the variant's parts in place and restarts the level.
//
// Script targets, besides scene paths and "tube:I": "menu", "replay", "add", "undo", "hint" (the
// controls), "stuck.undo", "stuck.restart", "stuck.add" (the open stuck dialog),
// "next" (the congratulations' button), "menu.close", "menu.sound", "menu.vibration",
// "menu.variant", "menu.reset", "menu.background" (the open settings menu), "confirm.cancel",
// "confirm.done" (the open reset question), "hint.close" (the colour hint's button),
// "backgrounds.item:K" (the K-th picture of the open backgrounds collection, from 0),
// "backgrounds.close", "skip" (the developer's skip button) and the developer tools' targets
// (developer_tools.h).

#include <memory>
#include <optional>
#include <string>

#include "game/developer_tools.h"
#include "game/game_board.h"
#include "game/game_interface.h"
#include "game/game_host.h"
#include "flow/game_variant_host.h"
#include "generation/app_settings.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"

namespace vials {

class AudioEffectsController;
class BackgroundsCollectionController;
class HintMarksView;
class PlayerAidsController;
class RewardedAdsController;
class BackgroundMusicController;
class BoardFit;
class LayoutView;
class LevelController;
class LevelView;
class ModelController;
class SoundBank;
class TubeController;
class TubeSelectionView;
class ThemeController;
class UiController;

struct GameSceneOptions {
  // The developer's skip button; from the environment: VIALS_DEVELOPER=1.
  bool developer = false;
  // The promo layout: the board without the controls, with crackers and a capture button.
  bool promo = false;

  static GameSceneOptions FromEnvironment();
};
using BallsSceneOptions = GameSceneOptions;

class GameScene : public GameHost {
 public:
  GameScene(GameVariant variant, GameSceneOptions options);
  ~GameScene() override;

  Scene& GetScene() override { return m_scene; }
  // "tube:I": the tap target of the I-th tube view, in model order.
  SceneObject* ResolveTarget(const std::string& target) override;
  std::optional<std::string> DumpLevel() override;
  std::optional<nlohmann::json> DumpHint() override;
  std::optional<nlohmann::json> DumpLayout(int width, int height) override;
  std::optional<nlohmann::json> DumpPour(int width, int height) override;
  DeveloperTools* Tools() override { return &m_tools; }

  ModelController& Models() { return *m_modelController; }
  LevelView& View() { return *m_levelView; }
  UiController& Flow() { return *m_flow; }
  ThemeController& Themes() { return *m_themeController; }
  BackgroundsCollectionController& Backgrounds() { return *m_backgrounds; }
  TubeSelectionView& Selection() { return *m_selection; }
  PlayerAidsController& Aids() { return *m_aids; }
  SegmentSymbols& Symbols() { return *m_symbols; }
  const GameInterface& Interface() const { return m_interface; }

  GameVariant Variant() const { return m_variant; }
  // The variant's move and select animations (none while a switch is under way).
  TubeChangeAnimation* ChangeAnimation() const;
  TubeSelectAnimation* SelectAnimation() const;
  // Replaces the variant's parts in place (the selection first lets go of the old ones); the
  // level views keep the old template until the next level start rebuilds them.
  void BuildVariant(GameVariant variant);

 private:
  void Build(GameVariant variant);
  void BuildTheme(SceneObject& background, SceneObject& decoration);
  void BuildInterfaceAndFlow(AudioEffectsController* effects, BackgroundMusicController* music);
  void BuildBackgroundsCollection();
  void BuildPlayerAids(SceneObject& flowObject);
  void FitHintMarks();
  SceneObject* ResolveAlias(const std::string& target) const;

  GameSceneOptions m_options;
  GameVariant m_variant = GameVariant::Balls;

  std::unique_ptr<SoundBank> m_sounds;
  SpriteLibrary m_sprites;
  Scene m_scene;
  ModelController* m_modelController = nullptr;
  TubeController* m_tubeController = nullptr;
  LevelController* m_levelController = nullptr;
  LevelView* m_levelView = nullptr;
  LayoutView* m_layout = nullptr;
  TubeSelectionView* m_selection = nullptr;
  AudioEffectsController* m_effects = nullptr;
  SegmentSymbols* m_symbols = nullptr;  // the colour symbols of both games' segments
  Ref<SceneObject> m_variantObject;  // the variant's components
  Ref<TubeChangeAnimation> m_changeAnimation;
  Ref<TubeSelectAnimation> m_selectAnimation;
  ThemeController* m_themeController = nullptr;
  UiController* m_flow = nullptr;
  BackgroundsCollectionController* m_backgrounds = nullptr;
  RewardedAdsController* m_rewards = nullptr;
  PlayerAidsController* m_aids = nullptr;
  HintMarksView* m_hintMarks = nullptr;
  float m_hintMarkOffset = 0.0F;  // the variant's
  float m_hintMarkWidth = 0.8F;
  GameInterface m_interface;
  DeveloperTools m_tools;
  BoardFit* m_fit = nullptr;
  struct {
    float above = 0.0F, below = 0.0F, beside = 0.0F, glass = 0.0F;
  } m_reach;  // the variant's, for the screen fit
};

// The balls game from the start (the scripts' game unless --variant liquid is given).
class BallsScene : public GameScene {
 public:
  explicit BallsScene(GameSceneOptions options = GameSceneOptions::FromEnvironment())
      : GameScene(GameVariant::Balls, options) {}
};

// The liquid game from the start (the window's game unless the player chose otherwise).
class LiquidScene : public GameScene {
 public:
  explicit LiquidScene(GameSceneOptions options = GameSceneOptions::FromEnvironment())
      : GameScene(GameVariant::Liquid, options) {}
};

}  // namespace vials
