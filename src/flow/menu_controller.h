#pragma once
// MenuController: the settings menu dialog. It decides nothing: every control is forwarded to a
// callback that the game flow sets. On activation it reads the sound, vibration and symbols switches
// from the settings store (before listening to them, so that calls no handler), hides the level
// and language containers, writes the version line from the build manifest, and closes itself
// when the cheat panel opens.

#include <functional>
#include <string>

#include "flow/build_manifest.h"
#include "flow/localize_toggle_view.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "themes/backgrounds_collection.h"
#include "themes/font_controller.h"
#include "themes/theme_object.h"

namespace vials {

class ActivateCheatPanelEvent;

class MenuController : public Component {
 public:
  // editor references
  void SetBackground(Ref<Image> background) { m_background = std::move(background); }
  void SetCloseButton(Ref<Button> button) { _closeButton = std::move(button); }
  void SetSoundToggle(Ref<Toggle> toggle) { _soundToggle = std::move(toggle); }
  void SetSoundToggleView(Ref<LocalizeToggleView> view) { m_soundToggleView = std::move(view); }
  void SetVibrationToggle(Ref<Toggle> toggle) { _vibrationToggle = std::move(toggle); }
  void SetVibrationToggleView(Ref<LocalizeToggleView> view) { m_vibrationToggleView = std::move(view); }
  // the game switch: on for the liquid game, off for the balls game
  void SetVariantToggle(Ref<Toggle> toggle) { m_variantToggle = std::move(toggle); }
  void SetVariantToggleView(Ref<LocalizeToggleView> view) { m_variantToggleView = std::move(view); }
  // the colour symbols on the segments
  void SetSymbolsToggle(Ref<Toggle> toggle) { m_symbolsToggle = std::move(toggle); }
  void SetSymbolsToggleView(Ref<LocalizeToggleView> view) { m_symbolsToggleView = std::move(view); }
  void SetResetButton(Ref<Button> button) { _resetButton = std::move(button); }
  void SetBackgroundButton(Ref<Button> button) { m_backgroundButton = std::move(button); }
  void SetLevelContainer(Ref<SceneObject> container) { m_levelContainer = std::move(container); }
  void SetInputField(Ref<vials::InputField> field) { m_inputField = std::move(field); }
  void SetLocaleContainer(Ref<SceneObject> container) { m_localeContainer = std::move(container); }
  void SetVersionTitle(Ref<Text> title) { _versionTitle = std::move(title); }
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }
  // the application's version ("1.4") and where the build manifest is
  void SetApplicationVersion(std::string version) { m_applicationVersion = std::move(version); }
  void SetBuildManifest(BuildManifestResource manifest) { m_buildManifest = std::move(manifest); }

  Button* CloseButton() const { return _closeButton.Get(); }
  Toggle* SoundToggle() const { return _soundToggle.Get(); }
  Toggle* VibrationToggle() const { return _vibrationToggle.Get(); }
  LocalizeToggleView* SoundToggleView() const { return m_soundToggleView.Get(); }
  LocalizeToggleView* VibrationToggleView() const { return m_vibrationToggleView.Get(); }
  Toggle* VariantToggle() const { return m_variantToggle.Get(); }
  LocalizeToggleView* VariantToggleView() const { return m_variantToggleView.Get(); }
  Toggle* SymbolsToggle() const { return m_symbolsToggle.Get(); }
  LocalizeToggleView* SymbolsToggleView() const { return m_symbolsToggleView.Get(); }
  Button* ResetButton() const { return _resetButton.Get(); }
  Button* BackgroundButton() const { return m_backgroundButton.Get(); }
  SceneObject* LevelContainer() const { return m_levelContainer.Get(); }
  SceneObject* LocaleContainer() const { return m_localeContainer.Get(); }
  vials::InputField* InputField() const { return m_inputField.Get(); }
  Text* VersionTitle() const { return _versionTitle.Get(); }

  // Set by the game flow; the menu itself does not use it.
  const Ref<vials::BackgroundsCollection>& BackgroundsCollectionController() const { return m_backgroundsCollection; }
  void SetBackgroundsCollectionController(Ref<vials::BackgroundsCollection> collection) {
    m_backgroundsCollection = std::move(collection);
  }

  // callbacks, none at first; each is called only when set
  std::function<void()> OnClosed;
  std::function<void(bool)> OnSound;
  std::function<void(bool)> OnVibration;
  std::function<void()> OnReset;
  std::function<void()> OnBackground;
  // a level number was entered and stored
  std::function<void()> OnLevelChanged;
  // the game switch changed: true for the liquid game
  std::function<void(bool)> OnVariant;
  std::function<void(bool)> OnSymbols;

  // The theme's dialog font and dialog background.
  void Setup(const ThemeObject& current);

  // Shows the game being played on the game switch, calling no handler (the flow knows it; the
  // store may hold another choice while --variant rules the run).
  void ShowVariant(bool liquid);

  void UpdateSoundTitle(bool isOn);
  void UpdateVibrationTitle(bool isOn);

  // The level input's end of edit: a decimal 32-bit number (sign and surrounding blanks allowed)
  // is stored as LevelNumber, a number below 1 as 1 and one beyond the last level as the last,
  // and OnLevelChanged follows; any other text changes nothing.
  void OnEndEdit(const std::string& text);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCloseExecute();
  void OnSoundExecute(bool isOn);
  void OnVibrationExecute(bool isOn);
  void OnVariantExecute(bool isOn);
  void OnSymbolsExecute(bool isOn);
  void OnResetExecute();
  void OnBackgroundExecute();
  void OnActivateRequest(ActivateCheatPanelEvent& request);
  void ShowVersion();

  Ref<Image> m_background;
  Ref<Button> _closeButton;
  Ref<Toggle> _soundToggle;
  Ref<LocalizeToggleView> m_soundToggleView;
  Ref<Toggle> _vibrationToggle;
  Ref<LocalizeToggleView> m_vibrationToggleView;
  Ref<Toggle> m_variantToggle;
  Ref<LocalizeToggleView> m_variantToggleView;
  Ref<Toggle> m_symbolsToggle;
  Ref<LocalizeToggleView> m_symbolsToggleView;
  Ref<Button> _resetButton;
  Ref<Button> m_backgroundButton;
  Ref<SceneObject> m_levelContainer;
  Ref<vials::InputField> m_inputField;
  Ref<SceneObject> m_localeContainer;
  Ref<Text> _versionTitle;
  Ref<vials::FontController> m_fontController;
  std::string m_applicationVersion;
  BuildManifestResource m_buildManifest;
  Ref<vials::BackgroundsCollection> m_backgroundsCollection;
};

}  // namespace vials
