/*
 * Wires the settings dialog's controls to optional callbacks while the component is enabled.
 * Enabling fills the switches, then subscribes; disabling undoes each subscription through the
 * same references. A switch press first updates its localized title and then reaches the callback,
 * while a button press goes straight to it. Typed level numbers are the exception: they are
 * parsed, clamped and stored here before the callback runs. Every control is optional, so a dialog
 * built without one skips that part.
 */
#include "flow/menu_controller.h"

#include <charconv>
#include <cctype>
#include <algorithm>
#include <optional>

#include "core/event_bus.h"
#include "core/events.h"
#include "generation/app_settings.h"

namespace vials {

namespace {

// A whole decimal 32-bit number, with an optional sign and blanks around it.
std::optional<int> ParseLevelNumber(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars takes a leading minus but no plus, so the plus is skipped by hand. The check after
  // it refuses "+-5", which would otherwise be read as -5.
  if (begin < end && text[begin] == '+') {
    ++begin;
    if (begin < end && text[begin] == '-') return std::nullopt;
  }
  if (begin == end) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [ptr, error] = std::from_chars(first, last, value);
  // The whole trimmed text must be used up: " +12 " gives 12, but "12a" and "3.5" stop early and
  // give none. A number too large for an int is an error here too, so it is refused and never
  // reaches the clamp in OnEndEdit.
  if (error != std::errc() || ptr != last) return std::nullopt;
  return value;
}

}  // namespace

void MenuController::Setup(const ThemeObject& current) {
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(current.boogalooFontAsset);
  if (Image* background = m_background.Get()) background->SetSprite(current.dialogsBackground);
}

void MenuController::OnEnable() {
  if (Button* close = _closeButton.Get()) close->Clicked.Subscribe<&MenuController::OnCloseExecute>(this);

  // Set before listening: reading the stored switch calls no handler.
  if (Toggle* sound = _soundToggle.Get()) {
    sound->SetIsOn(AppSettings::SoundEnabled());
    sound->ValueChanged.Subscribe<&MenuController::OnSoundExecute>(this);
    // The handler was not yet listening when the value was set, so the title has to be matched to
    // the switch by hand.
    UpdateSoundTitle(sound->IsOn());
  }
  if (Toggle* vibration = _vibrationToggle.Get()) {
    vibration->SetIsOn(AppSettings::VibrationEnabled());
    vibration->ValueChanged.Subscribe<&MenuController::OnVibrationExecute>(this);
    UpdateVibrationTitle(vibration->IsOn());
  }
  if (Toggle* symbols = m_symbolsToggle.Get()) {
    symbols->SetIsOn(AppSettings::SymbolsEnabled());
    symbols->ValueChanged.Subscribe<&MenuController::OnSymbolsExecute>(this);
    if (LocalizeToggleView* title = m_symbolsToggleView.Get()) title->SetIsOn(symbols->IsOn());
  }

  // Unlike the other switches, this one is not read from the settings: it keeps the value it has,
  // and ShowVariant supplies the game really being played.
  if (Toggle* variant = m_variantToggle.Get()) {
    variant->ValueChanged.Subscribe<&MenuController::OnVariantExecute>(this);
    if (LocalizeToggleView* title = m_variantToggleView.Get()) title->SetIsOn(variant->IsOn());
  }
  if (Button* reset = _resetButton.Get()) reset->Clicked.Subscribe<&MenuController::OnResetExecute>(this);
  if (Button* background = m_backgroundButton.Get()) background->Clicked.Subscribe<&MenuController::OnBackgroundExecute>(this);
  // The level input stays hidden; wiring it costs nothing and lets a developer panel show it.
  if (vials::InputField* field = m_inputField.Get()) field->EndEdit.Subscribe<&MenuController::OnEndEdit>(this);

  if (SceneObject* level = m_levelContainer.Get()) level->SetActive(false);
  if (SceneObject* locale = m_localeContainer.Get()) locale->SetActive(false);

  ShowVersion();

  EventBus<ActivateCheatPanelEvent>::Subscribe<&MenuController::OnActivateRequest>(this);
}

// Mirrors OnEnable, so a subscription added there needs its counterpart here. The controls are
// looked up again through the current references; replacing one while the menu is enabled would
// leave the old control subscribed.
void MenuController::OnDisable() {
  if (Button* close = _closeButton.Get()) close->Clicked.Unsubscribe<&MenuController::OnCloseExecute>(this);
  if (Toggle* sound = _soundToggle.Get()) sound->ValueChanged.Unsubscribe<&MenuController::OnSoundExecute>(this);
  if (Toggle* vibration = _vibrationToggle.Get()) {
    vibration->ValueChanged.Unsubscribe<&MenuController::OnVibrationExecute>(this);
  }
  if (Toggle* variant = m_variantToggle.Get()) variant->ValueChanged.Unsubscribe<&MenuController::OnVariantExecute>(this);
  if (Toggle* symbols = m_symbolsToggle.Get()) symbols->ValueChanged.Unsubscribe<&MenuController::OnSymbolsExecute>(this);
  if (Button* reset = _resetButton.Get()) reset->Clicked.Unsubscribe<&MenuController::OnResetExecute>(this);
  if (Button* background = m_backgroundButton.Get()) {
    background->Clicked.Unsubscribe<&MenuController::OnBackgroundExecute>(this);
  }
  if (vials::InputField* field = m_inputField.Get()) field->EndEdit.Unsubscribe<&MenuController::OnEndEdit>(this);
  EventBus<ActivateCheatPanelEvent>::Unsubscribe<&MenuController::OnActivateRequest>(this);
}

void MenuController::ShowVersion() {
  Text* title = _versionTitle.Get();
  // Leaving before the load means that a menu without a version label never reads the manifest
  // file.
  if (title == nullptr) return;
  // Without a manifest the label keeps the text it was authored with.
  if (std::optional<BuildManifest> manifest = m_buildManifest.Load()) {
    title->SetText(VersionLine(m_applicationVersion, *manifest));
  }
}

void MenuController::UpdateSoundTitle(bool isOn) {
  if (LocalizeToggleView* view = m_soundToggleView.Get()) view->SetIsOn(isOn);
}

void MenuController::UpdateVibrationTitle(bool isOn) {
  if (LocalizeToggleView* view = m_vibrationToggleView.Get()) view->SetIsOn(isOn);
}

void MenuController::OnCloseExecute() {
  if (OnClosed) OnClosed();
}

void MenuController::ShowVariant(bool liquid) {
  // This may run while OnVariantExecute is subscribed; a notifying set could report the shown game
  // as a player's choice through OnVariant. The title is therefore set separately.
  if (Toggle* variant = m_variantToggle.Get()) variant->SetIsOnWithoutNotify(liquid);
  if (LocalizeToggleView* title = m_variantToggleView.Get()) title->SetIsOn(liquid);
}

void MenuController::OnVariantExecute(bool isOn) {
  if (LocalizeToggleView* title = m_variantToggleView.Get()) title->SetIsOn(isOn);
  // The callback comes last, here and in the other handlers, so no member is touched after it
  // returns.
  if (OnVariant) OnVariant(isOn);
}

void MenuController::OnSymbolsExecute(bool isOn) {
  if (LocalizeToggleView* title = m_symbolsToggleView.Get()) title->SetIsOn(isOn);
  if (OnSymbols) OnSymbols(isOn);
}

void MenuController::OnSoundExecute(bool isOn) {
  UpdateSoundTitle(isOn);
  if (OnSound) OnSound(isOn);
}

void MenuController::OnVibrationExecute(bool isOn) {
  UpdateVibrationTitle(isOn);
  if (OnVibration) OnVibration(isOn);
}

void MenuController::OnResetExecute() {
  if (OnReset) OnReset();
}

void MenuController::OnBackgroundExecute() {
  if (OnBackground) OnBackground();
}

// Takes the same way out as the close button; the event itself is neither read nor changed.
void MenuController::OnActivateRequest(ActivateCheatPanelEvent&) {
  if (OnClosed) OnClosed();
}

void MenuController::OnEndEdit(const std::string& text) {
  std::optional<int> number = ParseLevelNumber(text);
  if (!number) return;
  // Levels count from 1 to the last; a number outside would only read back as the nearer end.
  AppSettings::SetLevelNumber(std::clamp(*number, AppSettings::DEFAULT_LEVEL_NUMBER, AppSettings::LAST_LEVEL_NUMBER));
  // Runs after the store, so the callback can already read the new number. It also follows when
  // clamping changed the entry ("0" or "-5" is stored as 1) or when the number equals the stored
  // one.
  if (OnLevelChanged) OnLevelChanged();
}

}  // namespace vials
