#pragma once
// UiController: drives a level from its start to the next level. It starts the stored level
// before the first frame, reacts to the level being won (or skipped) with the congratulations
// dialog and confetti after a short delay, stores the next level number only when the player
// presses the dialog's next button, restarts the level on the replay button, opens the settings
// menu and its follow-up dialogs, dims the screen behind every dialog with a fading shadow (its
// controls drawn disabled meanwhile, and level 2's colour hint hidden: one dialog at a time),
// keeps the level number and the three controls (menu, replay, add-tube toggle) in step, and
// moves those controls clear of the notch on notched phones. It owns the tutorial hints and the
// haptic effects, which other components reach through their reference to it.
//
// Level 1's hints follow the board and the lifted tube, whatever the player tapped: with a tube
// lifted the pour hint points at a tube it can go to, with none the tap hint at a tube to lift
// that leads on (see TutorialGuide), each on a side of its tube where no other tube stands when
// there is one.
//
// Dialogs are cloned from templates under the dialogs canvas, remembered in their field and
// destroyed when done with; the dialogs canvas is active only while the shadow is shown or
// fading. Crackers live in world space until the next level.
//
// Index
//   [SECTION] editor values      templates, canvases, controls, collaborators, tuning
//   [SECTION] public operations  ShowMenu, LevelCompleted, hints, haptics
//   [SECTION] level flow         StartLevel, LevelCompletedImpl, next, restart, level choice
//   [SECTION] dialogs            menu and confirmation callbacks, the shadow
//   [SECTION] hints              tap, pour and colour hints of the tutorial levels

#include <array>
#include <string>
#include <vector>

#include "audio/audio_effects_controller.h"
#include "audio/background_music_controller.h"
#include "core/tube_controller.h"
#include "flow/color_hint_controller.h"
#include "flow/confirmation_controller.h"
#include "flow/congratulations_controller.h"
#include "flow/game_variant_host.h"
#include "flow/level_number_view.h"
#include "flow/menu_controller.h"
#include "flow/player_aids_controller.h"
#include "flow/stuck_controller.h"
#include "flow/tutorial_guide.h"
#include "generation/model_controller.h"
#include "interaction/tube_filled_feedback.h"
#include "interaction/tube_selection_view.h"
#include "platform/scene/component.h"
#include "platform/services/haptics.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "presentation/segment_symbols.h"
#include "themes/backgrounds_collection.h"
#include "themes/theme_controller.h"

namespace vials {

class SelectLevelEvent;
class SkipLevelEvent;

enum class HintPosition { Left = 0, Right = 1 };

class UiController : public Component, public TubeFilledFeedback, public SettingsMenuHost {
 public:
  UiController();

  // [SECTION] editor values

  // dialog and effect templates
  void SetMenuTemplate(Template<MenuController> t) { _menuTemplate = std::move(t); }
  void SetConfirmationTemplate(Template<ConfirmationController> t) { _confirmationTemplate = std::move(t); }
  void SetCongratulationsTemplate(Template<CongratulationsController> t) { _congratulationsTemplate = std::move(t); }
  void SetCrackerTemplate(Template<Component> t) { _crackerTemplate = std::move(t); }
  // canvases: the screen's controls, out of play while a dialog has the pointer; the dialogs'
  // parent and its full-screen shadow; the hints' parent
  void SetScreenCanvas(Ref<Canvas> canvas) { m_screenCanvas = std::move(canvas); }
  void SetDialogsCanvas(Ref<Canvas> canvas) { _dialogsCanvas = std::move(canvas); }
  void SetDialogsBackground(Ref<Image> shadow) { _dialogsBkg = std::move(shadow); }
  void SetHintsCanvas(Ref<Canvas> canvas) { _hintsCanvas = std::move(canvas); }
  // The pointing hints, each for either side of its tube (on its left it points right), and for
  // a tube between two others (`between`: the caption keeps below the glasses, clear of the
  // neighbour).
  void SetTapHintTemplate(HintPosition side, bool between, Template<Component> t) {
    _tapHintTemplates[Place(side, between)] = std::move(t);
  }
  void SetPourHintTemplate(HintPosition side, bool between, Template<Component> t) {
    _pourHintTemplates[Place(side, between)] = std::move(t);
  }
  void SetColorHintTemplate(Template<ColorHintController> t) { _colorHintTemplate = std::move(t); }
  // the controls
  void SetMenuButton(Ref<Button> button) { _menuButton = std::move(button); }
  void SetReplayButton(Ref<Button> button) { _replayButton = std::move(button); }
  void SetReplayAdsIcon(Ref<Image> icon) { _replayAdsIcon = std::move(icon); }
  void SetAddButton(Ref<Toggle> toggle) { _addButton = std::move(toggle); }
  void SetLevelNumberView(Ref<vials::LevelNumberView> view) { m_levelNumberView = std::move(view); }
  // collaborators
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }
  void SetLevelController(Ref<vials::LevelController> controller) { _levelController = std::move(controller); }
  void SetBackgroundMusicController(Ref<BackgroundMusicController> music) { _backgroundMusicController = std::move(music); }
  void SetAudioEffectsController(Ref<vials::AudioEffectsController> effects) { m_audioEffectsController = std::move(effects); }
  // none until the scene has a backgrounds collection
  void SetBackgroundsCollectionController(Ref<BackgroundsCollection> collection) {
    m_backgroundsCollectionController = std::move(collection);
  }
  void SetTubeController(Ref<vials::TubeController> controller) { m_tubeController = std::move(controller); }
  void SetThemeController(Ref<vials::ThemeController> controller) { m_themeController = std::move(controller); }
  void SetLevelView(Ref<vials::LevelView> view) { m_levelView = std::move(view); }
  void SetTubeSelectionView(Ref<vials::TubeSelectionView> view) { m_tubeSelectionView = std::move(view); }
  // undo, hint, the stuck dialog and resume; none: the game has no aids
  void SetPlayerAids(Ref<PlayerAidsController> aids) { m_aids = std::move(aids); }
  void SetStuckTemplate(Template<StuckController> t) { m_stuckTemplate = std::move(t); }
  // the settings menu's game switch; none: the menu shows no switch's effect
  void SetVariantHost(Ref<GameVariantHost> host) { m_variantHost = std::move(host); }
  // the board's colour symbols, which the menu's symbols switch shows; none: the switch only stores
  void SetSegmentSymbols(Ref<SegmentSymbols> symbols) { m_symbols = std::move(symbols); }
  // tuning
  float DialogsBackgroundAlpha() const { return _dialogsBackgroundAlpha; }
  void SetDialogsBackgroundAlpha(float alpha) { _dialogsBackgroundAlpha = alpha; }
  float DialogsAnimation() const { return _dialogsAnimation; }
  void SetDialogsAnimation(float seconds) { _dialogsAnimation = seconds; }
  float CongratulationsDelay() const { return _congratulationsDelay; }
  void SetCongratulationsDelay(float seconds) { _congratulationsDelay = seconds; }
  float CrackesAngle() const { return _crackesAngle; }
  void SetCrackesAngle(float degrees) { _crackesAngle = degrees; }
  float HintHorizontalOffset() const { return m_hintHorizontalOffset; }
  void SetHintHorizontalOffset(float offset) { m_hintHorizontalOffset = offset; }
  // the tube-filled haptic pattern: AHAP text and the same as an Android waveform
  void SetAHAPFile(std::string text) { AHAPFile = std::move(text); }
  void SetWaveFormAsset(VibrationWaveform waveform) { WaveFormAsset = std::move(waveform); }

  // run-time state, for the scene's script targets and for tests
  MenuController* Menu() const { return _menu.Get(); }
  ConfirmationController* Confirmation() const { return _confirmation.Get(); }
  CongratulationsController* Congratulations() const { return _congratulations.Get(); }
  StuckController* Stuck() const { return m_stuck.Get(); }
  SceneObject* Hint() const { return _hint.Get(); }
  // the model index of the tube the tap or pour hint points at; -1 when there is none
  int HintTube() const { return _hint ? m_hintTube : -1; }
  const std::vector<Ref<SceneObject>>& Crackers() const { return _crackers; }
  bool IsFading() const { return IsRoutineRunning(m_fadeRoutine); }

  // [SECTION] public operations

  // Opens the settings menu over the shadow (the menu button, the confirmation's cancel, the
  // backgrounds collection's close).
  void ShowMenu() override;
  // The level is won (all tubes filled, or skipped): controls go inert, the hint goes, the
  // completion is reported, and the congratulations follow after the delay. The stored level
  // number still names the level just won.
  void LevelCompleted();

  // the colour hint where its template places it
  void ShowColorInstruction();
  // The board was rebuilt in place (an extra tube). Moves in flight ended with the old views, so
  // a win one of them was about to announce is checked here; a hint beside a tube moves to the
  // new views, so it never stands over one, and points where the new board leads.
  void OnBoardRebuilt();

  // haptics
  // selection: every selection change, the dialogs' buttons, next and replay
  void OnButtonPressed();
  // medium impact: the sound and vibration switches
  void OnTriggerButtonChanged();
  // the congratulations dialog appears
  void OnLevelCompletedVibration();
  // each filled-tube burst
  void OnTubeFilledVibration() override;
  // one plain device vibration, outside the vibration switch; nothing calls it
  void AddVibrationPermission();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Level 1's hints catch up with the taps, undos and moves of the frame.
  void LateUpdate() override;

 private:
  // [SECTION] level flow
  void StartLevel(bool isRestart);
  // The game start: the attempt the player left, when one is stored or the saved layout is
  // still the level's; false when there is none.
  bool ResumeLevel();
  // The win, when the board as it now stands is won.
  void FinishIfWon();
  void LevelCompletedImpl();
  void InitCrackers();
  void OnNextLevelPressed();
  void RestartLevelPressed();
  void ResetLevel();
  void OnCheatLevelSelected(SelectLevelEvent& selected);
  void OnLevelSkip(SkipLevelEvent& skip);
  void OpenMenuPressed() { ShowMenu(); }
  void TubeSelected() { OnButtonPressed(); }
  void ThemeChanged();
  void SetupFromSettings();
  void UpdateLevelNumber();
  void EnableButtons() { SetButtonsInteractable(true); }
  void DisableButtons() { SetButtonsInteractable(false); }
  void SetButtonsInteractable(bool interactable);
  void ResetAddButton();
  void UpdateControlPosition(SceneObject* control, bool shouldShiftHorizontal);

  // [SECTION] dialogs
  void OnMenuClosePressed();
  void OnMenuSoundChanged(bool isOn);
  void OnMenuVibrationChanged(bool isOn);
  void OnMenuResetPressed();
  void OnMenuBackgroundPressed();
  void OnMenuLevelChanged();
  void OnMenuVariantChanged(bool liquid);
  void OnMenuSymbolsChanged(bool isOn);
  void OnConfirmationClosePressed();
  void OnConfirmationDonePressed();
  void CloseConfirmation(bool hideShadow);
  // The stuck dialog, unless another dialog is open; true when it was shown.
  bool ShowStuck();
  void CloseStuck();
  void OnStuckUndoPressed();
  void OnStuckRestartPressed();
  void OnStuckAddPressed();
  void DestroyMenu();
  // A win can land under any open dialog (the last move still flying when it was opened): the
  // congratulations take the dialog layer, and every other dialog goes without bringing another
  // back, or its close would hide the shadow and the congratulations with it.
  void CloseOtherDialogs();
  // The congratulations, their shadow and crackers go; the level number shows again.
  void CloseCongratulations();
  void ShowShadow();
  void HideShadow();
  void StopFadeRoutine();
  Routine StartFadeRoutine(float alpha);
  // The shadow takes the pointer (a dialog is open) or lets it through: the screen's controls
  // go out of play and back, and the colour hint, a dialog of its own, hides and comes back.
  void SetDialogLayerUp(bool up);
  Node* DialogsParent() const;
  const ThemeObject* CurrentTheme() const;

  // [SECTION] hints
  static std::size_t Place(HintPosition side, bool between) {
    return (side == HintPosition::Right ? 1 : 0) + (between ? 2 : 0);
  }
  // Level 1's hint for the board and the lifted tube as they are now, unless it already shows it.
  void FollowTutorial();
  void ShowPointingHint(const TutorialStep& step);
  void ShowInstruction(const Template<Component>& hintTemplate, const Vector3& position);
  // A hint's root beside a tube's foot.
  Vector3 HintPositionBeside(Vector3 tube, HintPosition hintPosition) const;
  void DestroyHint();

  // editor values: templates and canvases
  Template<MenuController> _menuTemplate;
  Template<ConfirmationController> _confirmationTemplate;
  Template<CongratulationsController> _congratulationsTemplate;
  Template<Component> _crackerTemplate;
  Ref<Canvas> m_screenCanvas;
  Ref<Canvas> _dialogsCanvas;
  Ref<Image> _dialogsBkg;
  Ref<Canvas> _hintsCanvas;
  // the hint templates are empty until the scene has hints; by Place
  std::array<Template<Component>, 4> _tapHintTemplates;
  std::array<Template<Component>, 4> _pourHintTemplates;
  Template<ColorHintController> _colorHintTemplate;
  // editor values: controls
  Ref<Button> _menuButton;
  Ref<Button> _replayButton;
  Ref<Image> _replayAdsIcon;
  Ref<Toggle> _addButton;
  Ref<vials::LevelNumberView> m_levelNumberView;
  // editor values: collaborators
  Ref<vials::ModelController> m_modelController;
  Ref<vials::LevelController> _levelController;
  Ref<BackgroundMusicController> _backgroundMusicController;
  Ref<vials::AudioEffectsController> m_audioEffectsController;
  Ref<BackgroundsCollection> m_backgroundsCollectionController;
  Ref<vials::TubeController> m_tubeController;
  Ref<vials::ThemeController> m_themeController;
  // editor values: tuning
  float _dialogsBackgroundAlpha;
  float _dialogsAnimation;
  float _congratulationsDelay;
  float _crackesAngle;
  float m_hintHorizontalOffset = 1.6F;
  std::string AHAPFile;
  VibrationWaveform WaveFormAsset;
  Ref<vials::LevelView> m_levelView;
  Ref<vials::TubeSelectionView> m_tubeSelectionView;
  Ref<GameVariantHost> m_variantHost;
  Ref<SegmentSymbols> m_symbols;
  Ref<PlayerAidsController> m_aids;
  Template<StuckController> m_stuckTemplate;

  // run-time state
  std::vector<Ref<SceneObject>> _crackers;  // of the current completion, left one first
  Ref<SceneObject> _hint;
  enum class HintKind { None, Tap, Pour, Color };
  HintKind m_hintKind = HintKind::None;  // which hint _hint is
  int m_hintTube = -1;                    // the tube a tap or pour hint points at
  // level 1's guided hints: what the shown one was chosen for (the lifted tube, -1 for none;
  // the board), so a change of either picks the next
  bool m_tutorialGuided = false;
  int m_guidedLifted = -1;
  std::vector<TubeModel> m_guidedBoard;
  bool m_guidedFresh = false;  // a board chosen for, since the last level start or rebuild
  std::vector<Vector3> m_tubeHomes;  // each tube view's foot where the layout put it, by view
  TutorialGuide m_guide;
  Ref<MenuController> _menu;
  Ref<ConfirmationController> _confirmation;
  Ref<CongratulationsController> _congratulations;
  Ref<StuckController> m_stuck;
  RoutineHandle m_fadeRoutine;
  bool m_dialogLayerUp = false;

  // what OnEnable subscribed to, so OnDisable removes exactly that
  Ref<Button> m_subscribedMenuButton;
  Ref<Button> m_subscribedReplayButton;
  Ref<vials::TubeController> m_subscribedTubeController;
  Ref<vials::TubeSelectionView> m_subscribedSelection;
  Ref<vials::ThemeController> m_subscribedThemeController;
  // The notch shift moves the controls once: a second activation must not move them again.
  bool m_controlsShifted = false;
};

}  // namespace vials
