#include "flow/ui_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/event_bus.h"
#include "core/event_trace.h"
#include "core/events.h"
#include "generation/app_settings.h"
#include "platform/base/log.h"
#include "platform/services/analytics.h"
#include "platform/services/audio.h"
#include "platform/base/math.h"
#include "platform/scene/scene_object.h"
#include "themes/font_controller.h"
#include "widgets/image_extensions.h"
#include "widgets/ios_device.h"

namespace vials {

namespace {

// the delayed call that shows the congratulations
constexpr const char* LEVEL_COMPLETED_CALL = "LevelCompletedImpl";

std::string ProgressionName(int levelNumber) { return "level_" + std::to_string(levelNumber); }

bool SameBoard(const std::vector<TubeModel>& a, const std::vector<TubeModel>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t t = 0; t < a.size(); ++t) {
    const auto& x = a[t].Segments();
    const auto& y = b[t].Segments();
    if (a[t].SegmentTargetCount() != b[t].SegmentTargetCount() || x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (!ColorsIdentical(x[i].Color(), y[i].Color())) return false;
    }
  }
  return true;
}

}  // namespace

// The background alpha has to stay above zero: StartFadeRoutine takes a target of zero to mean
// that the dialogs layer should be hidden.
UiController::UiController()
    : _dialogsBackgroundAlpha(0.3F), _dialogsAnimation(0.3F), _congratulationsDelay(1.0F), _crackesAngle(-110.0F) {}

// [SECTION] lifecycle

void UiController::OnEnable() {
  SetupFromSettings();
  // Besides fading the shadow out, this ends by deactivating the dialogs canvas, so play begins
  // with that layer out of the way.
  HideShadow();
  UpdateLevelNumber();
  if (Image* badge = _replayAdsIcon.Get()) badge->SetEnabled(false);

  // The objects subscribed to are remembered apart from the editor references. If a reference is
  // replaced while this component is enabled, OnDisable still unsubscribes from the object that
  // holds the handler.
  m_subscribedMenuButton = _menuButton;
  m_subscribedReplayButton = _replayButton;
  m_subscribedTubeController = m_tubeController;
  m_subscribedSelection = m_tubeSelectionView;
  m_subscribedThemeController = m_themeController;
  if (Button* menu = m_subscribedMenuButton.Get()) menu->Clicked.Subscribe<&UiController::OpenMenuPressed>(this);
  if (Button* replay = m_subscribedReplayButton.Get()) replay->Clicked.Subscribe<&UiController::RestartLevelPressed>(this);
  if (vials::TubeController* tubes = m_subscribedTubeController.Get()) {
    tubes->TubesFilled.Subscribe<&UiController::LevelCompleted>(this);
  }
  if (vials::TubeSelectionView* selection = m_subscribedSelection.Get()) {
    selection->Selected.Subscribe<&UiController::TubeSelected>(this);
  }
  if (vials::ThemeController* themes = m_subscribedThemeController.Get()) {
    themes->ThemeChanged.Subscribe<&UiController::ThemeChanged>(this);
  }

  // OnEnable can run more than once, and the shift is relative to where a control stands. The flag
  // keeps a second enable from moving the controls down again.
  if (!m_controlsShifted && iOSDevice::IsNotchDevice(GetScene())) {
    m_controlsShifted = true;
    UpdateControlPosition(_menuButton ? &_menuButton->Object() : nullptr, false);
    UpdateControlPosition(_replayButton ? &_replayButton->Object() : nullptr, true);
    UpdateControlPosition(_addButton ? &_addButton->Object() : nullptr, false);
    UpdateControlPosition(m_levelNumberView ? &m_levelNumberView->Object() : nullptr, false);
  }

  EventBus<SkipLevelEvent>::Subscribe<&UiController::OnLevelSkip>(this);
  EventBus<SelectLevelEvent>::Subscribe<&UiController::OnCheatLevelSelected>(this);
  // The answer matters: false makes the aids ask again a frame later. The lambda holds this, which
  // is why OnDisable clears it. The reason for being stuck is not used here.
  if (PlayerAidsController* aids = m_aids.Get()) aids->OnStuck = [this](std::string_view) { return ShowStuck(); };
}

void UiController::OnDisable() {
  if (Button* menu = m_subscribedMenuButton.Get()) menu->Clicked.Unsubscribe<&UiController::OpenMenuPressed>(this);
  if (Button* replay = m_subscribedReplayButton.Get()) replay->Clicked.Unsubscribe<&UiController::RestartLevelPressed>(this);
  if (vials::TubeController* tubes = m_subscribedTubeController.Get()) {
    tubes->TubesFilled.Unsubscribe<&UiController::LevelCompleted>(this);
  }
  if (vials::TubeSelectionView* selection = m_subscribedSelection.Get()) {
    selection->Selected.Unsubscribe<&UiController::TubeSelected>(this);
  }
  if (vials::ThemeController* themes = m_subscribedThemeController.Get()) {
    themes->ThemeChanged.Unsubscribe<&UiController::ThemeChanged>(this);
  }
  m_subscribedMenuButton = nullptr;
  m_subscribedReplayButton = nullptr;
  m_subscribedTubeController = nullptr;
  m_subscribedSelection = nullptr;
  m_subscribedThemeController = nullptr;
  EventBus<SkipLevelEvent>::Unsubscribe<&UiController::OnLevelSkip>(this);
  EventBus<SelectLevelEvent>::Unsubscribe<&UiController::OnCheatLevelSelected>(this);
  if (PlayerAidsController* aids = m_aids.Get()) aids->OnStuck = nullptr;
}

// The level as the player left it: its saved layout, and the moves made on it played again. Built
// afresh only when there is none (a new level, a won one, a tutorial).
void UiController::Start() {
  if (const std::optional<std::string> problem = AppSettings::LevelNumberProblem()) Log::Warning(*problem);
  if (!ResumeLevel()) StartLevel(false);
}

bool UiController::ResumeLevel() {
  PlayerAidsController* aids = m_aids.Get();
  vials::LevelController* levels = _levelController.Get();
  const vials::ModelController* models = m_modelController.Get();
  if (aids == nullptr || levels == nullptr || models == nullptr) return false;
  const int levelNumber = AppSettings::LevelNumber();
  std::optional<SavedPlay> play = aids->StoredPlay(levelNumber);
  // No move made yet: the saved layout is still this level's.
  if (!play && !models->IsTutorial(levelNumber) && AppSettings::CurrentLevelNumber() == levelNumber) {
    play = SavedPlay{levelNumber, {}};
  }
  if (!play) return false;
  PlayerAidsController::Replayed replayed;
  levels->ResumeLevel(levelNumber, [&] { replayed = aids->Replay(*play); });
  aids->OnLevelResumed(levelNumber, std::move(replayed));
  FinishIfWon();
  return true;
}

void UiController::FinishIfWon() {
  // A board that starts won (the game left during the winning move, a won layout restarted)
  // goes on to its win, as that move would have.
  if (vials::TubeController* tubes = m_tubeController.Get()) tubes->CheckAllTubesFilled();
}

// Brings the audio device, the haptics and the segment symbols into line with the stored settings.
// The menu's switches change the same things at once and store them, so the next enable arrives at
// the same state.
void UiController::SetupFromSettings() {
  if (AppSettings::SoundEnabled()) {
    AudioDevice::Current().ResumeAll();
  } else {
    AudioDevice::Current().PauseAll();
  }
  Haptics::SetActive(AppSettings::VibrationEnabled());
  if (SegmentSymbols* symbols = m_symbols.Get()) symbols->SetShown(AppSettings::SymbolsEnabled());
}

// Moves a control relative to its present place and ignores a missing one. A control at (0, -40)
// goes to (0, -104), or to (-32, -104) with the horizontal shift, which OnEnable asks for on the
// replay button.
void UiController::UpdateControlPosition(SceneObject* control, bool shouldShiftHorizontal) {
  if (control == nullptr) return;
  RectNode* rect = control->GetNode().AsRect();
  if (rect == nullptr) return;
  Vector2 position = rect->AnchoredPosition();
  position.y -= 64.0F;
  if (shouldShiftHorizontal) position.x -= 32.0F;
  rect->SetAnchoredPosition(position);
}

// [SECTION] level flow

void UiController::StartLevel(bool isRestart) {
  // Every level start comes through here (next, restart, reset, a level chosen in the menu or on
  // the bus): a completion still waiting for its delay belongs to the level that is going, so it
  // is dropped and the controls it made inert answer again.
  if (IsInvoking(LEVEL_COMPLETED_CALL)) {
    CancelInvoke(LEVEL_COMPLETED_CALL);
    EnableButtons();
  }
  // So do congratulations already shown (a level chosen over them): their Next would go on from
  // the level that is going, past the one just started.
  if (_congratulations.Get() != nullptr) CloseCongratulations();
  const int levelNumber = AppSettings::LevelNumber();
  // A new attempt: no tube is done yet, whatever the board's tubes held before.
  if (vials::TubeSelectionView* selection = m_tubeSelectionView.Get()) selection->ForgetDoneTubes();
  if (vials::LevelController* levels = _levelController.Get()) {
    if (isRestart) {
      levels->RestartLevel(levelNumber);
    } else {
      levels->StartLevel(levelNumber);
    }
  }
  // The board the stuck dialog spoke of has gone.
  if (m_stuck) CloseStuck();

  const vials::ModelController* models = m_modelController.Get();
  const int tutorials = models != nullptr ? static_cast<int>(models->Tutorials().size()) : 0;
  if (PlayerAidsController* aids = m_aids.Get()) aids->OnLevelStarted(levelNumber, levelNumber <= tutorials);
  m_tutorialGuided = levelNumber == 1 && tutorials >= 1;
  m_guidedFresh = false;
  if (m_tutorialGuided) {
    DestroyHint();  // beside a view that has gone
    FollowTutorial();
  } else if (levelNumber == 2 && tutorials >= 2) {
    ShowColorInstruction();
  }
  FinishIfWon();
}

void UiController::LevelCompleted() {
  DisableButtons();
  m_tutorialGuided = false;
  DestroyHint();
  if (PlayerAidsController* aids = m_aids.Get()) aids->OnLevelWon();
  Invoke<&UiController::LevelCompletedImpl>(LEVEL_COMPLETED_CALL, _congratulationsDelay);
  const int levelNumber = AppSettings::LevelNumber();
  // The layout is used up: a relaunch before Next deals the level afresh.
  if (AppSettings::CurrentLevelNumber() == levelNumber) AppSettings::ClearCurrentLevelNumber();
  EventLogger::SendEvent("LevelCompleted", {{"level", levelNumber}});
  EventLogger::SendProgressionEvent(ProgressionStatus::Complete, ProgressionName(levelNumber));
}

void UiController::LevelCompletedImpl() {
  // The number stays hidden for as long as the congratulations are up. Both ways out,
  // OnNextLevelPressed and CloseCongratulations, switch it on again.
  if (vials::LevelNumberView* number = m_levelNumberView.Get()) number->Object().SetActive(false);
  ShowShadow();
  // A second completion (a skip while the dialog is up) replaces the dialog.
  if (CongratulationsController* open = _congratulations.Get()) open->Object().Destroy();
  _congratulations = nullptr;
  // A menu or another dialog opened before or during the delay may still be there, and would share
  // the canvas with the new one.
  CloseOtherDialogs();
  Node* parent = DialogsParent();
  if (_congratulationsTemplate && parent != nullptr) {
    CongratulationsController* dialog = GetScene().Instantiate(_congratulationsTemplate, parent);
    _congratulations = dialog;
    dialog->OnNext = [this] { OnNextLevelPressed(); };
    if (const ThemeObject* theme = CurrentTheme()) dialog->Setup(*theme);
  }
  // Ends the inert state LevelCompleted set. It runs even when no dialog could be made, so the
  // controls do not stay locked.
  EnableButtons();
  InitCrackers();
  OnLevelCompletedVibration();
}

// Places two crackers as mirror images, at x of -2.5 and 2.5 and turned to opposite sides. Their
// objects are kept in a list so that CloseCongratulations can remove them; a second completion
// adds another pair to the same list.
void UiController::InitCrackers() {
  if (_crackerTemplate) {
    Component* left = GetScene().Instantiate(_crackerTemplate, Vector3{-2.5F, -5.0F, 0.0F}, Quaternion::Identity());
    left->GetNode().Rotate({_crackesAngle, -90.0F, 90.0F});
    Component* right = GetScene().Instantiate(_crackerTemplate, Vector3{2.5F, -5.0F, 0.0F}, Quaternion::Identity());
    right->GetNode().Rotate({_crackesAngle, 90.0F, 90.0F});
    _crackers.emplace_back(&left->Object());
    _crackers.emplace_back(&right->Object());
  }
  if (vials::AudioEffectsController* effects = m_audioEffectsController.Get()) effects->PlayFireworksEffect();
}

void UiController::OnNextLevelPressed() {
  if (vials::LevelNumberView* number = m_levelNumberView.Get()) number->Object().SetActive(true);
  // The one moment the level number advances; it stays at the largest number rather than wrap.
  AppSettings::SetLevelNumber(AppSettings::NextLevelNumber(AppSettings::LevelNumber()));
  // Built after the advance, so the event carries the new number: when level 7 has been won,
  // listeners get 8.
  LevelCompleteEvent complete(AppSettings::LevelNumber());
  RaiseTraced(complete);
  StartLevel(false);
  ResetAddButton();
  UpdateLevelNumber();
  OnButtonPressed();
  HideShadow();
}

// Takes down what LevelCompletedImpl put up. Each reference is asked for its object first, so a
// dialog or cracker that has already gone is passed over.
void UiController::CloseCongratulations() {
  if (vials::LevelNumberView* number = m_levelNumberView.Get()) number->Object().SetActive(true);
  HideShadow();
  if (CongratulationsController* open = _congratulations.Get()) open->Object().Destroy();
  _congratulations = nullptr;
  for (const Ref<SceneObject>& cracker : _crackers) {
    if (SceneObject* object = cracker.Get()) object->Destroy();
  }
  _crackers.clear();
}

void UiController::RestartLevelPressed() {
  OnButtonPressed();
  // The board is restarted before the event goes out, so its listeners find the new attempt
  // already running.
  ResetLevel();
  LevelRestartAdsEvent restart;
  RaiseTraced(restart);
}

void UiController::ResetLevel() {
  ResetAddButton();
  // The old hint has to go before StartLevel, which may put up a new one for levels 1 and 2; the
  // other way round, the new hint would be destroyed. The other callers that clear a hint keep the
  // same order.
  DestroyHint();
  StartLevel(true);
}

void UiController::OnCheatLevelSelected(SelectLevelEvent& selected) {
  // Stored first, since StartLevel takes no number and reads it back from the settings.
  AppSettings::SetLevelNumber(selected.Level());
  ResetAddButton();
  DestroyHint();
  StartLevel(false);
  UpdateLevelNumber();
}

// A skip takes the same path as a board filled by play: the same delay, the same congratulations
// and the same analytics events.
void UiController::OnLevelSkip(SkipLevelEvent&) { LevelCompleted(); }

// Only the level number and a hint on show are restyled here. The dialogs are given the theme
// through Setup when they are instantiated.
void UiController::ThemeChanged() {
  const ThemeObject* theme = CurrentTheme();
  if (theme == nullptr) return;
  if (vials::LevelNumberView* number = m_levelNumberView.Get()) number->SetFont(theme->atmaFontAsset);
  if (SceneObject* hint = _hint.Get()) {
    if (auto* fonts = hint->GetComponent<FontController>()) fonts->Setup(theme->boogalooFontAsset);
  }
}

void UiController::UpdateLevelNumber() {
  if (vials::LevelNumberView* number = m_levelNumberView.Get()) number->SetLevelNumber(AppSettings::LevelNumber());
}

void UiController::SetButtonsInteractable(bool interactable) {
  if (Button* menu = _menuButton.Get()) menu->SetInteractable(interactable);
  if (Button* replay = _replayButton.Get()) replay->SetInteractable(interactable);
  if (Toggle* add = _addButton.Get()) add->SetInteractable(interactable);
}

// On and interactable means that the extra tube is still to be had, and ShowStuck reads the toggle
// that way. Switching it off is what asks for the tube, so each new attempt has to switch it on
// again.
void UiController::ResetAddButton() {
  Toggle* add = _addButton.Get();
  if (add == nullptr) return;
  add->SetInteractable(true);
  add->SetIsOn(true);
}

// [SECTION] dialogs

Node* UiController::DialogsParent() const {
  Canvas* canvas = _dialogsCanvas.Get();
  return canvas != nullptr ? &canvas->GetNode() : nullptr;
}

// The pointer is borrowed from the theme controller, so callers use it at once and do not keep it.
// It is null without a controller or a current theme.
const ThemeObject* UiController::CurrentTheme() const {
  const vials::ThemeController* themes = m_themeController.Get();
  return themes != nullptr ? themes->Current().get() : nullptr;
}

void UiController::ShowMenu() {
  OnButtonPressed();
  ShowShadow();
  DestroyMenu();  // one menu at a time, whoever asks twice
  Node* parent = DialogsParent();
  if (!_menuTemplate || parent == nullptr) return;
  MenuController* menu = GetScene().Instantiate(_menuTemplate, parent);
  _menu = menu;
  menu->OnClosed = [this] { OnMenuClosePressed(); };
  menu->OnSound = [this](bool isOn) { OnMenuSoundChanged(isOn); };
  menu->OnVibration = [this](bool isOn) { OnMenuVibrationChanged(isOn); };
  menu->OnSymbols = [this](bool isOn) { OnMenuSymbolsChanged(isOn); };
  menu->OnReset = [this] { OnMenuResetPressed(); };
  menu->OnBackground = [this] { OnMenuBackgroundPressed(); };
  menu->OnLevelChanged = [this] { OnMenuLevelChanged(); };
  // Without a variant host there is no other game to change to, so the menu is neither told the
  // current variant nor given a callback for changing it.
  if (const GameVariantHost* host = m_variantHost.Get()) {
    menu->ShowVariant(host->CurrentVariant() == GameVariant::Liquid);
    menu->OnVariant = [this](bool liquid) { OnMenuVariantChanged(liquid); };
  }
  menu->SetBackgroundsCollectionController(m_backgroundsCollectionController);
  if (const ThemeObject* theme = CurrentTheme()) menu->Setup(*theme);
}

// Leaves the shadow alone, because LevelCompletedImpl has just asked for it and the
// congratulations are about to stand on it. That dialog is not closed here either; the caller
// replaces it itself.
void UiController::CloseOtherDialogs() {
  DestroyMenu();
  if (StuckController* stuck = m_stuck.Get()) stuck->Object().Destroy();
  m_stuck = nullptr;
  if (ConfirmationController* confirmation = _confirmation.Get()) confirmation->Object().Destroy();
  _confirmation = nullptr;
  if (BackgroundsCollection* collection = m_backgroundsCollectionController.Get()) collection->CloseBackgroundsCollection();
}

void UiController::DestroyMenu() {
  if (MenuController* menu = _menu.Get()) menu->Object().Destroy();
  _menu = nullptr;
}

void UiController::OnMenuClosePressed() {
  OnButtonPressed();
  HideShadow();
  DestroyMenu();
}

void UiController::OnMenuSoundChanged(bool isOn) {
  OnTriggerButtonChanged();
  if (isOn) {
    AudioDevice::Current().ResumeAll();
  } else {
    AudioDevice::Current().PauseAll();
  }
  if (BackgroundMusicController* music = _backgroundMusicController.Get()) music->TogglePlay(isOn);
  AppSettings::SetSoundEnabled(isOn);
}

void UiController::OnMenuVibrationChanged(bool isOn) {
  // The impact comes first, so switching off is still felt once and switching on is not.
  OnTriggerButtonChanged();
  Haptics::SetActive(isOn);
  AppSettings::SetVibrationEnabled(isOn);
}

// The menu stays open: the board behind its shade shows the change at once.
void UiController::OnMenuSymbolsChanged(bool isOn) {
  OnTriggerButtonChanged();
  if (SegmentSymbols* symbols = m_symbols.Get()) symbols->SetShown(isOn);
  AppSettings::SetSymbolsEnabled(isOn);
}

// The confirmation takes the menu's place on the same shadow, so the shadow is not faded out in
// between. Cancelling goes back to the menu, and confirming starts over from the default level.
void UiController::OnMenuResetPressed() {
  OnButtonPressed();
  DestroyMenu();
  Node* parent = DialogsParent();
  if (!_confirmationTemplate || parent == nullptr) return;
  ConfirmationController* confirmation = GetScene().Instantiate(_confirmationTemplate, parent);
  _confirmation = confirmation;
  confirmation->OnCancel = [this] { OnConfirmationClosePressed(); };
  confirmation->OnDone = [this] { OnConfirmationDonePressed(); };
  if (const ThemeObject* theme = CurrentTheme()) confirmation->Setup(*theme);
}

void UiController::OnMenuBackgroundPressed() {
  OnButtonPressed();
  DestroyMenu();
  if (BackgroundsCollection* collection = m_backgroundsCollectionController.Get()) {
    collection->ShowBackgroundsCollection();
  } else {
    // No collection in this scene: the menu comes straight back, as the collection's close
    // would bring it, rather than leaving the player behind an empty shadow.
    ShowMenu();
  }
}

void UiController::OnMenuLevelChanged() {
  // The callback brings no number, so the chosen level must already be in the settings when it is
  // called.
  OnMenuClosePressed();
  ResetAddButton();
  DestroyHint();
  StartLevel(false);
  UpdateLevelNumber();
}

// The other game on the same level: the choice is stored, the menu closes, the board is built
// for the other variant and the level restarts from its saved layout.
void UiController::OnMenuVariantChanged(bool liquid) {
  const GameVariant variant = liquid ? GameVariant::Liquid : GameVariant::Balls;
  AppSettings::SetVariant(variant);
  OnMenuClosePressed();
  GameVariantHost* host = m_variantHost.Get();
  // When the chosen game is already the one built, or no host can build another, the choice is
  // only stored and the attempt goes on untouched.
  if (host == nullptr || host->CurrentVariant() == variant) return;
  // The old board lets go of its views and animations before its parts are replaced.
  if (vials::TubeSelectionView* selection = m_tubeSelectionView.Get()) selection->Disable();
  host->BuildVariant(variant);
  ResetLevel();
}

void UiController::OnConfirmationClosePressed() {
  // The shadow is kept because the menu returns at once; OnConfirmationDonePressed passes true, as
  // the board is shown next.
  CloseConfirmation(false);
  ShowMenu();
}

void UiController::OnConfirmationDonePressed() {
  AppSettings::SetCurrentLevelToDefault();
  CloseConfirmation(true);
  DestroyHint();
  ResetAddButton();
  StartLevel(false);
  UpdateLevelNumber();
}

void UiController::CloseConfirmation(bool hideShadow) {
  OnButtonPressed();
  if (hideShadow) HideShadow();
  if (ConfirmationController* confirmation = _confirmation.Get()) confirmation->Object().Destroy();
  _confirmation = nullptr;
}

bool UiController::ShowStuck() {
  Node* parent = DialogsParent();
  if (!m_stuckTemplate || parent == nullptr) return false;
  // The last condition catches a layer held open by something not referenced here, such as the
  // backgrounds collection opened from the menu. During a fade an active canvas proves nothing,
  // since it stays active until a fade-out has ended.
  const bool otherDialog = _menu || _confirmation || _congratulations || m_stuck ||
                           (_dialogsCanvas && _dialogsCanvas->Object().ActiveSelf() && !IsFading());
  if (otherDialog) return false;
  ShowShadow();
  StuckController* stuck = GetScene().Instantiate(m_stuckTemplate, parent);
  m_stuck = stuck;
  stuck->OnUndo = [this] { OnStuckUndoPressed(); };
  stuck->OnRestart = [this] { OnStuckRestartPressed(); };
  stuck->OnAdd = [this] { OnStuckAddPressed(); };
  const PlayerAidsController* aids = m_aids.Get();
  const Toggle* add = _addButton.Get();
  // Once the tube has been taken the toggle is off, so the dialog leaves out that way and moves
  // its remaining buttons down.
  const bool canAdd = add != nullptr && add->Interactable() && add->IsOn();
  if (const ThemeObject* theme = CurrentTheme()) stuck->Setup(*theme, aids != nullptr && aids->CanUndo(), canAdd);
  return true;
}

void UiController::CloseStuck() {
  HideShadow();
  if (StuckController* stuck = m_stuck.Get()) stuck->Object().Destroy();
  m_stuck = nullptr;
}

void UiController::OnStuckUndoPressed() {
  OnButtonPressed();
  CloseStuck();
  // The result is not looked at: if the move cannot be taken back now, the dialog has still closed
  // and the player is back at the board.
  if (PlayerAidsController* aids = m_aids.Get()) aids->Undo();
}

void UiController::OnStuckRestartPressed() {
  // Closing first leaves StartLevel no stuck dialog to deal with. The rest is the replay button's
  // own path, which brings its haptic, so none is played here.
  CloseStuck();
  RestartLevelPressed();
}

void UiController::OnStuckAddPressed() {
  CloseStuck();
  // As a tap on the toggle: the reward path adds the tube and rebuilds the board.
  if (Toggle* add = _addButton.Get(); add != nullptr && add->Interactable()) add->SetIsOn(false);
}

void UiController::ShowShadow() {
  // An earlier fade must not run on: a fade-out would finish by deactivating the canvas under the
  // dialog now being shown.
  StopFadeRoutine();
  m_fadeRoutine = StartRoutine(StartFadeRoutine(_dialogsBackgroundAlpha));
}

void UiController::HideShadow() {
  StopFadeRoutine();
  m_fadeRoutine = StartRoutine(StartFadeRoutine(0.0F));
}

void UiController::StopFadeRoutine() {
  if (m_fadeRoutine) StopRoutine(m_fadeRoutine);
  m_fadeRoutine = {};
}

void UiController::SetDialogLayerUp(bool up) {
  m_dialogLayerUp = up;
  if (Canvas* screen = m_screenCanvas.Get()) screen->SetInteractable(!up);
  if (SceneObject* hint = _hint.Get(); hint != nullptr && m_hintKind == HintKind::Color) hint->SetActive(!up);
}

Routine UiController::StartFadeRoutine(float alpha) {
  // As the shadow starts to take the pointer, or to let it through.
  SetDialogLayerUp(alpha > 0.0F);
  if (alpha > 0.0F) {
    if (Canvas* canvas = _dialogsCanvas.Get()) canvas->Object().SetActive(true);
  }
  if (Image* shadow = _dialogsBkg.Get()) {
    // The shadow holds the board back while it is shown; fading out, it already lets taps through.
    shadow->SetRaycastTarget(alpha > 0.0F);
    Routine fade = ImageExtensions::FadeTo(*shadow, alpha, _dialogsAnimation);
    co_await fade;
  }
  // A hidden shadow takes the whole dialogs layer, and any dialog left under it, out of play.
  if (Canvas* canvas = _dialogsCanvas.Get()) canvas->Object().SetActive(!math::Approximately(alpha, 0.0F));
}

// [SECTION] hints

void UiController::LateUpdate() {
  if (m_tutorialGuided) FollowTutorial();
}

void UiController::FollowTutorial() {
  const vials::ModelController* models = m_modelController.Get();
  const vials::TubeController* rules = m_tubeController.Get();
  if (models == nullptr || rules == nullptr) return;
  const vials::TubeSelectionView* selection = m_tubeSelectionView.Get();
  const TubeViewBase* liftedView = selection != nullptr ? selection->SelectedTube() : nullptr;
  const int lifted = liftedView != nullptr ? liftedView->ModelIndex() : -1;
  const LevelModel& level = models->Level();
  if (m_guidedFresh && lifted == m_guidedLifted && SameBoard(level.Tubes(), m_guidedBoard)) return;
  if (!m_guidedFresh) {
    // The views were just built, so every glass stands where the layout put it; a glass that
    // lifts or pours later moves away from there and back.
    m_tubeHomes.clear();
    if (const vials::LevelView* view = m_levelView.Get()) {
      for (const Ref<TubeViewBase>& tube : view->Tubes()) {
        m_tubeHomes.push_back(tube != nullptr && tube->Root() ? tube->Root()->GetNode().WorldPosition() : Vector3{});
      }
    }
  }
  m_guidedFresh = true;
  m_guidedLifted = lifted;
  m_guidedBoard = level.Tubes();
  const std::optional<TutorialStep> step = m_guide.Next(level, *rules, lifted);
  if (step) {
    ShowPointingHint(*step);
  } else {
    DestroyHint();
  }
}

void UiController::ShowPointingHint(const TutorialStep& step) {
  // The same hint stays as it is, its hand pressing on.
  const HintKind kind = step.kind == TutorialStep::Kind::Pour ? HintKind::Pour : HintKind::Tap;
  if (_hint && m_hintKind == kind && m_hintTube == step.tube) return;
  const vials::LevelView* view = m_levelView.Get();
  std::optional<std::size_t> index;
  if (view != nullptr) {
    for (std::size_t i = 0; i < view->Tubes().size() && i < m_tubeHomes.size(); ++i) {
      const TubeViewBase* tube = view->Tubes()[i].Get();
      if (tube != nullptr && tube->ModelIndex() == step.tube && tube->Root()) index = i;
    }
  }
  if (!index) {
    DestroyHint();
    return;
  }
  const Vector3 at = m_tubeHomes[*index];
  // The nearest tubes on either side in the tube's row.
  constexpr float SAME = 0.01F;  // world units: tubes this near stand in one row, or one column
  std::optional<float> left;
  std::optional<float> right;
  for (std::size_t i = 0; i < m_tubeHomes.size(); ++i) {
    const Vector3& p = m_tubeHomes[i];
    if (i == *index || std::abs(p.y - at.y) > SAME) continue;
    const float gap = std::abs(p.x - at.x);
    if (p.x < at.x - SAME && (!left || gap < *left)) left = gap;
    if (p.x > at.x + SAME && (!right || gap < *right)) right = gap;
  }
  // The open side when there is one; between two tubes, the wider gap, else the hint's own side
  // (the tap hint left of its tube, the pour hint right of it).
  const bool pour = step.kind == TutorialStep::Kind::Pour;
  HintPosition side = pour ? HintPosition::Right : HintPosition::Left;
  const bool between = left && right;
  if (!left && right) side = HintPosition::Left;
  if (left && !right) side = HintPosition::Right;
  if (between && std::abs(*left - *right) > SAME) side = *left > *right ? HintPosition::Left : HintPosition::Right;
  const auto& templates = pour ? _pourHintTemplates : _tapHintTemplates;
  ShowInstruction(templates[Place(side, between)], HintPositionBeside(at, side));
  if (!_hint) return;
  m_hintKind = kind;
  m_hintTube = step.tube;
}

void UiController::OnBoardRebuilt() {
  if (PlayerAidsController* aids = m_aids.Get()) aids->OnTubeAdded();
  // The model took every move at once; only the animations, and the check at their end, were cut.
  if (vials::TubeController* tubes = m_tubeController.Get()) tubes->CheckAllTubesFilled();
  // The old views went with the rebuild: the hint is placed afresh by the new ones.
  m_guidedFresh = false;
  if (m_tutorialGuided) {
    DestroyHint();
    FollowTutorial();
  }
}

Vector3 UiController::HintPositionBeside(Vector3 tube, HintPosition hintPosition) const {
  tube.x += hintPosition == HintPosition::Right ? m_hintHorizontalOffset : -m_hintHorizontalOffset;
  return tube;
}

void UiController::ShowInstruction(const Template<Component>& hintTemplate, const Vector3& position) {
  // Comes first because it also deactivates the hints canvas, which is activated again below for
  // the new hint.
  DestroyHint();
  Canvas* canvas = _hintsCanvas.Get();
  // Without a hint template (a scene without hints) there is nothing to show.
  if (!hintTemplate || canvas == nullptr) return;
  canvas->Object().SetActive(true);
  Component* hint = GetScene().Instantiate(hintTemplate, position, Quaternion::Identity(), &canvas->GetNode());
  _hint = &hint->Object();
  // Puts the hint on the plane z = 0, whatever depth came with the tube's position, and leaves x
  // and y as they are.
  Vector3 world = hint->GetNode().WorldPosition();
  world.z = 0.0F;
  hint->GetNode().SetWorldPosition(world);
}

void UiController::ShowColorInstruction() {
  Canvas* canvas = _hintsCanvas.Get();
  if (!_colorHintTemplate || canvas == nullptr) return;
  canvas->Object().SetActive(true);
  ColorHintController* hint = GetScene().Instantiate(_colorHintTemplate, &canvas->GetNode());
  _hint = &hint->Object();
  m_hintKind = HintKind::Color;
  m_hintTube = -1;
  if (m_dialogLayerUp) hint->Object().SetActive(false);
  hint->OnClose = [this] {
    OnButtonPressed();
    DestroyHint();
  };
}

void UiController::DestroyHint() {
  SceneObject* hint = _hint.Get();
  if (hint == nullptr) return;
  if (Canvas* canvas = _hintsCanvas.Get()) canvas->Object().SetActive(false);
  hint->Destroy();
  _hint = nullptr;
  m_hintKind = HintKind::None;
  m_hintTube = -1;
}

// [SECTION] haptics

void UiController::OnButtonPressed() {
  Haptics::Transient({.type = HapticType::Selection, .fallbackVibrate = false, .rumble = false, .runner = nullptr,
                      .controllerId = -1});
}

void UiController::OnTriggerButtonChanged() {
  Haptics::Transient({.type = HapticType::MediumImpact, .fallbackVibrate = false, .rumble = false, .runner = nullptr,
                      .controllerId = -1});
}

void UiController::OnLevelCompletedVibration() {
  Haptics::Continuous({.intensity = 0.3F,
                       .sharpness = 0.3F,
                       .duration = 0.3F,
                       .olderDeviceType = HapticType::None,
                       .runner = nullptr,
                       .rumble = false,
                       .controllerId = -1,
                       .threaded = false,
                       .fullIntensity = true});
}

// Describes the same effect in several forms for different devices: an AHAP pattern, the format of
// Apple's Core Haptics, a waveform of durations with strengths, and a light impact for older
// devices. As in Android's waveform effects, a repeat of -1 means that it plays once.
void UiController::OnTubeFilledVibration() {
  HapticPattern pattern;
  pattern.ahap = AHAPFile;
  pattern.waveform.durations = WaveFormAsset.durations;
  pattern.waveform.strengths = WaveFormAsset.strengths;
  pattern.waveform.repeat = -1;
  pattern.rumble.repeat = -1;
  pattern.olderDeviceType = HapticType::LightImpact;
  pattern.runner = nullptr;
  pattern.controllerId = -1;
  pattern.threaded = false;
  Haptics::Pattern(pattern);
}

void UiController::AddVibrationPermission() { Haptics::Vibrate(); }

}  // namespace vials
