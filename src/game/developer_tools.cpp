// The developer's hidden extras in a game scene: the cheat panel and its gesture, the frame-rate
// counter, the promo layout.
//
// Index
//   [SECTION] helpers       the panel's theme, the capture button that keeps out of its pictures
//   [SECTION] gesture       the activation strip and the hold areas
//   [SECTION] cheat panel   the dialog
//   [SECTION] frame rate    the label, its controller and the developer's button
//   [SECTION] promo         the layout with the crackers and the capture button
//   [SECTION] targets       the script aliases

#include "game/developer_tools.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "art/art.h"
#include "game/target_index.h"
#include "game/ui_kit.h"
#include "devtools/cheat_button.h"
#include "devtools/cheat_db.h"
#include "devtools/cheat_panel.h"
#include "devtools/cheat_panel_activator.h"
#include "devtools/fps_controller.h"
#include "devtools/promo_crackers_controller.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/localized_text.h"
#include "themes/font_controller.h"
#include "themes/theme_controller.h"

namespace vials {

namespace {

// Over the dialogs (10) and the backgrounds collection (11): the gesture works under any of
// them, and opening the panel closes the menu.
constexpr int TOOLS_SORT_ORDER = 20;

constexpr Color GO_TINT{0.30F, 0.76F, 0.46F, 1.0F};
constexpr Color CLOSE_TINT{0.93F, 0.40F, 0.42F, 1.0F};
constexpr Color DEVELOPER_TINT{0.45F, 0.45F, 0.55F, 0.85F};  // as the developer's skip button
constexpr Color INVISIBLE{1.0F, 1.0F, 1.0F, 0.0F};

// Where the flow's completion crackers stand, so promo pictures show them as a player sees them.
constexpr float CRACKER_ANGLE = -110.0F;
constexpr Vector3 LEFT_CRACKER{-2.5F, -5.0F, 0.0F};
constexpr Vector3 RIGHT_CRACKER{2.5F, -5.0F, 0.0F};

// [SECTION] helpers

// Gives the cheat panel the current theme's dialog picture and font, now and on every change.
class PanelTheme : public Component {
 public:
  void Setup(ThemeController* themes, Image* panel, FontController* fonts) {
    m_themes = themes;
    m_panel = panel;
    m_fonts = fonts;
  }

 protected:
  void OnEnable() override {
    m_subscribed = m_themes;
    if (ThemeController* themes = m_subscribed.Get()) themes->ThemeChanged.Subscribe<&PanelTheme::Apply>(this);
    Apply();
  }
  void OnDisable() override {
    if (ThemeController* themes = m_subscribed.Get()) themes->ThemeChanged.Unsubscribe<&PanelTheme::Apply>(this);
    m_subscribed = nullptr;
  }

 private:
  void Apply() {
    const ThemeController* themes = m_themes.Get();
    const ThemeObject* theme = themes != nullptr ? themes->Current().get() : nullptr;
    if (theme == nullptr) return;
    if (Image* panel = m_panel.Get(); panel != nullptr && theme->dialogsBackground) panel->SetSprite(theme->dialogsBackground);
    if (FontController* fonts = m_fonts.Get()) fonts->Setup(theme->boogalooFontAsset);
  }

  Ref<ThemeController> m_themes;
  Ref<ThemeController> m_subscribed;
  Ref<Image> m_panel;
  Ref<FontController> m_fonts;
};

// Takes the capture button off the screen from its click until its pictures have been taken, so
// they show the game alone.
class CaptureButtonHider : public Component {
 public:
  void SetButton(Ref<Button> button) { m_button = std::move(button); }

 protected:
  void OnEnable() override {
    m_subscribed = m_button;
    if (Button* button = m_subscribed.Get()) button->Clicked.Subscribe<&CaptureButtonHider::Hide>(this);
  }
  void OnDisable() override {
    if (Button* button = m_subscribed.Get()) button->Clicked.Unsubscribe<&CaptureButtonHider::Hide>(this);
    m_subscribed = nullptr;
  }

 private:
  // A little after the captures, which all fall due together.
  static constexpr float SHOW_AGAIN = PromoCrackersController::SCREENSHOT_DELAY + 0.25F;

  void Hide() {
    if (Button* button = m_button.Get()) button->Object().SetActive(false);
    Invoke<&CaptureButtonHider::Show>("Show", SHOW_AGAIN);
  }
  void Show() {
    if (Button* button = m_button.Get()) button->Object().SetActive(true);
  }

  Ref<Button> m_button;
  Ref<Button> m_subscribed;
};

Text* Label(Scene& scene, Node* parent, const std::string& key, ui::Anchor anchor, Vector2 position, Vector2 size,
            const TextStyle& style, const Color& color, FontController* fonts) {
  SceneObject& object = ui::Box(scene, "Text", parent, anchor, position, size);
  Text* text = ui::AddText(object, key, style, color);
  object.AddComponent<LocalizedText>()->SetKey(key);
  if (fonts != nullptr) fonts->Texts().emplace_back(text);
  return text;
}

// An invisible area that takes the pointer.
SceneObject& HiddenArea(Scene& scene, const std::string& name, Node* parent, ui::Anchor anchor, Vector2 position,
                        Vector2 size) {
  SceneObject& area = ui::Box(scene, name, parent, anchor, position, size);
  ui::AddImage(area, nullptr, INVISIBLE, true);
  return area;
}

// [SECTION] gesture

void BuildGesture(Scene& scene, Node* canvas, DeveloperTools& out) {
  SceneObject& object = scene.CreateObject("CheatActivator", canvas);
  out.activator = object.AddComponent<CheatPanelActivator>();

  // A blank strip along the top edge, above the level number and between the two top controls.
  SceneObject& strip = HiddenArea(scene, "CheatActivate", canvas, ui::TOP, {0, -35}, {300, 70});
  auto* button = strip.AddComponent<Button>();
  button->SetColors(ColorBlock::None());
  out.activator->SetActivateButton(button);

  // The bottom-left corner, below the lowest row of tubes and outside every dialog.
  SceneObject& corner = HiddenArea(scene, "CheatHold", canvas, {{0, 0}, {0, 0}}, {0, 0}, {130, 130});
  CheatButton* hold = corner.AddComponent<CheatButton>();
  out.activator->Buttons().emplace_back(hold);
  out.holdButtons.push_back(hold);
}

// [SECTION] cheat panel

void BuildCheatPanel(Scene& scene, const SpriteLibrary& sprites, const DeveloperToolsSetup& setup, Node* canvas,
                     DeveloperTools& out) {
  SceneObject& object = scene.CreateUiObject("CheatPanel", canvas);
  RectNode& rect = *object.GetNode().AsRect();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  out.cheatPanel = object.AddComponent<CheatPanel>();
  auto* fonts = object.AddComponent<FontController>();
  const FontAsset font = art::RoundedFont();

  // The root: a shade that keeps the game behind from being tapped, and the dialog on it, high
  // enough to stay clear of a phone's keyboard.
  SceneObject& root = ui::Stretch(scene, "Root", &object.GetNode());
  ui::AddImage(root, nullptr, ui::SHADE.WithAlpha(0.45F), true);
  const Vector2 size{840, 660};
  SceneObject& panelObject = ui::Box(scene, "Panel", &root.GetNode(), ui::CENTRE, {0, 260}, size);
  Image* panel = ui::AddImage(panelObject, sprites.Get(art::PANEL_DAWN), Color::White(), true);
  Node* dialog = &panelObject.GetNode();

  Label(scene, dialog, "cheat.title", ui::TOP, {0, -size.x * 0.1F}, {size.x * 0.7F, 130},
        ui::OnColorStyle(font, 70), Color::White(), fonts);
  ui::ButtonParts close =
      ui::AddButton(scene, "CloseButton", dialog, ui::TOP_RIGHT, {-88, -88}, {108, 108}, sprites.Get(art::BUTTON_ROUND), CLOSE_TINT);
  ui::AddIcon(scene, &close.button->GetNode(), sprites.Get(art::ICON_CLOSE), {70, 70});
  Label(scene, dialog, "cheat.prompt", ui::CENTRE, {0, 80}, {720, 80}, ui::DialogStyle(font, 40), ui::INK_SOFT, fonts);

  SceneObject& fieldObject = ui::Box(scene, "InputField", dialog, ui::CENTRE, {0, -25}, {640, 110});
  ui::AddImage(fieldObject, sprites.Get(art::BUTTON_WIDE), Color::White(), true);
  auto* field = fieldObject.AddComponent<InputField>();
  field->SetCharacterLimit(32);
  SceneObject& fieldText = ui::Stretch(scene, "Text", &fieldObject.GetNode());
  Text* typed = ui::AddText(fieldText, "", ui::DialogStyle(font, 50), ui::INK);
  fonts->Texts().emplace_back(typed);
  field->SetTextComponent(typed);

  ui::ButtonParts validate =
      ui::AddButton(scene, "ValidateButton", dialog, ui::CENTRE, {0, -185}, {420, 130}, sprites.Get(art::BUTTON_WIDE), GO_TINT);
  Text* validateLabel = ui::AddButtonLabel(scene, validate, "cheat.validate", ui::OnColorStyle(font, 52));
  validateLabel->Object().AddComponent<LocalizedText>()->SetKey("cheat.validate");
  fonts->Texts().emplace_back(validateLabel);

  out.cheatPanel->SetRoot(&root);
  out.cheatPanel->SetInput(field);
  out.cheatPanel->SetClose(close.button);
  out.cheatPanel->SetValidate(validate.button);
  out.cheatPanel->SetCheatDb(std::make_shared<CheatDb>(CheatDb::Load("cheats.json")));
  object.AddComponent<PanelTheme>()->Setup(setup.themes, panel, fonts);
}

// [SECTION] frame rate

void BuildFrameRate(Scene& scene, const SpriteLibrary& sprites, const DeveloperToolsSetup& setup, Node* canvas,
                    DeveloperTools& out) {
  // Under the menu button: two lines, outlined so they read on any background.
  TextStyle style = ui::OverBoardStyle(art::PlainFont(), 36);
  style.horizontal = TextAlignH::Left;
  SceneObject& label = ui::Box(scene, "FrameRateLabel", canvas, {{0, 1}, {0, 1}}, {40, -235}, {360, 110});
  Text* text = ui::AddText(label, "", style, Color::White());

  SceneObject& object = scene.CreateObject("FrameRate", canvas);
  out.fps = object.AddComponent<FpsController>();
  out.fps->SetText(text);

  if (!setup.developer) return;
  // In the bottom-right corner, clear of the player's controls on every screen shape (the hint
  // button ends 325 units right of the middle, this starts 125 left of the edge) and, over the
  // dialogs, of theirs (they stand in the middle); the bottom-left corner is the cheat panel's.
  ui::ButtonParts button = ui::AddButton(scene, "FrameRateButton", canvas, {{1, 0}, {0.5F, 0.5F}}, {-70, 90},
                                         {110, 90}, sprites.Get(art::BUTTON_WIDE), DEVELOPER_TINT);
  ui::AddButtonLabel(scene, button, "FPS", ui::OnColorStyle(art::PlainFont(), 38));
  out.fpsButton = button.button;
  out.fpsButton->Clicked.Subscribe<&FpsController::ToggleLabel>(out.fps);
}

// [SECTION] promo

void BuildPromo(Scene& scene, const SpriteLibrary& sprites, const DeveloperToolsSetup& setup, Node* canvas,
                DeveloperTools& out) {
  for (SceneObject* control : setup.controls) {
    if (control != nullptr) control->SetActive(false);
  }
  SceneObject& object = scene.CreateObject("Promo", canvas);
  out.promo = object.AddComponent<PromoCrackersController>();
  if (setup.crackerTemplate) {
    const struct {
      Vector3 place;
      float yaw;
    } crackers[] = {{LEFT_CRACKER, -90.0F}, {RIGHT_CRACKER, 90.0F}};
    for (const auto& spot : crackers) {
      Component* cracker = scene.Instantiate(setup.crackerTemplate, spot.place, Quaternion::Identity());
      cracker->GetNode().Rotate({CRACKER_ANGLE, spot.yaw, 90.0F});
      // Quiet until the first click: the layout opens on the bare board.
      cracker->Object().SetActive(false);
      out.promo->Crackers().emplace_back(&cracker->Object());
    }
  }
  ui::ButtonParts capture = ui::AddButton(scene, "CaptureButton", canvas, ui::BOTTOM, {0, 110}, {420, 130},
                                          sprites.Get(art::BUTTON_WIDE), GO_TINT);
  Text* label = ui::AddButtonLabel(scene, capture, "promo.capture", ui::OnColorStyle(art::RoundedFont(), 50));
  label->Object().AddComponent<LocalizedText>()->SetKey("promo.capture");
  out.promo->SetButton(capture.button);
  object.AddComponent<CaptureButtonHider>()->SetButton(capture.button);
}

// [SECTION] targets

SceneObject* ObjectOf(const Component* component) {
  return component != nullptr && component->IsAlive() ? &component->Object() : nullptr;
}

}  // namespace

void DeveloperTools::ToggleFrameRate() const {
  if (fps != nullptr && fps->IsAlive()) fps->ToggleLabel();
}

SceneObject* DeveloperTools::ResolveTarget(const std::string& target) const {
  if (target == "fps") return ObjectOf(fpsButton);
  if (target == "promo") return promo != nullptr && promo->IsAlive() ? ObjectOf(promo->Button()) : nullptr;
  if (!target.starts_with("cheat.")) return nullptr;
  if (target == "cheat.activate") return activator != nullptr ? ObjectOf(activator->ActivateButton()) : nullptr;
  constexpr std::string_view hold = "cheat.hold:";
  if (target.starts_with(hold)) {
    const std::optional<std::size_t> index = ParseTargetIndex(std::string_view(target).substr(hold.size()));
    return index && *index < holdButtons.size() ? ObjectOf(holdButtons[*index]) : nullptr;
  }
  // The panel's own controls only while it is open.
  if (cheatPanel == nullptr || !cheatPanel->IsAlive() || !cheatPanel->IsShown()) return nullptr;
  if (target == "cheat.input") return ObjectOf(cheatPanel->Input());
  if (target == "cheat.validate") return ObjectOf(cheatPanel->Validate());
  if (target == "cheat.close") return ObjectOf(cheatPanel->Close());
  return nullptr;
}

DeveloperTools AddDeveloperTools(Scene& scene, const SpriteLibrary& sprites, const DeveloperToolsSetup& setup) {
  DeveloperTools out;
  SceneObject& canvasObject = scene.CreateUiObject("DeveloperTools");
  out.canvas = canvasObject.AddComponent<Canvas>();
  out.canvas->SetSortOrder(TOOLS_SORT_ORDER);
  Node* canvas = &canvasObject.GetNode();
  BuildGesture(scene, canvas, out);
  BuildCheatPanel(scene, sprites, setup, canvas, out);
  BuildFrameRate(scene, sprites, setup, canvas, out);
  if (setup.promo) BuildPromo(scene, sprites, setup, canvas, out);
  return out;
}

}  // namespace vials
