// The game screen's interface and dialog templates.
//
// Index
//   [SECTION] main canvas      level number, the three controls, the skip button
//   [SECTION] menu             the settings dialog
//   [SECTION] confirmation     the reset question
//   [SECTION] stuck            the way out of a board that cannot be won
//   [SECTION] congratulations  the level-completed dialog
//   [SECTION] cracker          one confetti cannon
//   [SECTION] hints            the pointing hand of level 1, the colour panel of level 2
//   [SECTION] backgrounds      the backgrounds collection and its grid items

#include "game/game_interface.h"

#include <algorithm>

#include "art/art.h"
#include "game/confetti_cracker.h"
#include "game/hint_pointer.h"
#include "game/ui_kit.h"
#include "flow/localize_dropdown_view.h"
#include "flow/localize_toggle_view.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/localized_text.h"
#include "themes/font_controller.h"

namespace vials {

namespace {

using ui::Anchor;

// Button faces: one tint per kind of action, the same in every theme, each deep enough for its
// white label to keep 3:1.
constexpr Color MENU_TINT{0.50F, 0.44F, 0.86F, 1.0F};
constexpr Color REPLAY_TINT{0.96F, 0.62F, 0.23F, 1.0F};
constexpr Color ADD_TINT{0.30F, 0.75F, 0.48F, 1.0F};
constexpr Color UNDO_TINT{0.27F, 0.62F, 0.90F, 1.0F};
constexpr Color HINT_TINT{0.98F, 0.76F, 0.18F, 1.0F};
constexpr Color GO_TINT{0.20F, 0.62F, 0.37F, 1.0F};      // next level
constexpr Color DANGER_TINT{0.93F, 0.40F, 0.42F, 1.0F};  // reset, close
constexpr Color CALM_TINT{0.49F, 0.54F, 0.72F, 1.0F};    // cancel
constexpr Color THEME_TINT{0.52F, 0.46F, 0.88F, 1.0F};   // backgrounds
constexpr Color ROW_TINT{1.0F, 1.0F, 1.0F, 0.55F};       // the switch rows
constexpr Color FRAME_TINT{1.0F, 0.80F, 0.26F, 1.0F};    // the current theme's frame

// What every dialog template needs from the art.
struct DialogArt {
  SpriteRef panel;
  SpriteRef wide;
  SpriteRef round;
  SpriteRef close;
  SpriteRef switchOn;
  SpriteRef switchOff;
  SpriteRef star;
  FontAsset font;
};

// The dialog's root (filling the dialogs canvas, catching no pointer itself) and its panel.
struct DialogFrame {
  SceneObject* root = nullptr;
  Image* panel = nullptr;
  FontController* fonts = nullptr;
};

DialogFrame MakeDialogFrame(Scene& scene, const std::string& name, const DialogArt& art, Vector2 size) {
  DialogFrame frame;
  frame.root = &ui::Stretch(scene, name, nullptr);
  SceneObject& panel = ui::Box(scene, "Panel", &frame.root->GetNode(), ui::CENTRE, {0, 0}, size);
  // The panel takes the pointer, so a tap beside a button never reaches what lies under it.
  frame.panel = ui::AddImage(panel, art.panel, Color::White(), true);
  frame.fonts = frame.root->AddComponent<FontController>();
  return frame;
}

Text* Title(Scene& scene, DialogFrame& frame, const std::string& key, Vector2 panelSize, const DialogArt& art) {
  // On the panel's header band.
  SceneObject& object =
      ui::Box(scene, "Title", &frame.panel->GetNode(), ui::TOP, {0, -panelSize.x * 0.1F}, {panelSize.x * 0.8F, 130});
  Text* text = ui::AddText(object, key, ui::OnColorStyle(art.font, 74), Color::White());
  object.AddComponent<LocalizedText>()->SetKey(key);
  frame.fonts->Texts().emplace_back(text);
  return text;
}

Text* Body(Scene& scene, DialogFrame& frame, const std::string& key, Vector2 position, Vector2 size, double fontSize,
           const DialogArt& art) {
  SceneObject& object = ui::Box(scene, "Text", &frame.panel->GetNode(), ui::CENTRE, position, size);
  Text* text = ui::AddText(object, key, ui::DialogStyle(art.font, fontSize), ui::INK);
  object.AddComponent<LocalizedText>()->SetKey(key);
  frame.fonts->Texts().emplace_back(text);
  return text;
}

Button* WideButton(Scene& scene, DialogFrame& frame, const std::string& name, const std::string& key, Vector2 position,
                   Vector2 size, const Color& tint, const DialogArt& art) {
  ui::ButtonParts parts = ui::AddButton(scene, name, &frame.panel->GetNode(), ui::CENTRE, position, size, art.wide, tint);
  Text* label = ui::AddButtonLabel(scene, parts, key, ui::OnColorStyle(art.font, size.y * 0.4F));
  label->Object().AddComponent<LocalizedText>()->SetKey(key);
  frame.fonts->Texts().emplace_back(label);
  return parts.button;
}

// [SECTION] main canvas

void BuildMainCanvas(Scene& scene, const SpriteLibrary& sprites, const InterfaceOptions& options, GameInterface& out) {
  SceneObject& canvasObject = scene.CreateUiObject("Canvas");
  out.canvas = canvasObject.AddComponent<Canvas>();
  Node* canvas = &canvasObject.GetNode();

  SceneObject& number = ui::Box(scene, "LevelNumber", canvas, ui::TOP, {0, -135}, {620, 150});
  Text* label = ui::AddText(number, "", ui::OverBoardStyle(art::ScriptFont(), 100), Color::White());
  auto* localized = number.AddComponent<LocalizedText>();
  localized->SetKey("level.number");
  auto* fonts = number.AddComponent<FontController>();
  fonts->Texts().emplace_back(label);
  out.levelNumber = number.AddComponent<LevelNumberView>();
  out.levelNumber->SetLocalizeEvent(localized);
  out.levelNumber->SetFontController(fonts);

  const Vector2 round{150, 150};
  ui::ButtonParts menu =
      ui::AddButton(scene, "MenuButton", canvas, ui::TOP_LEFT, {115, -135}, round, sprites.Get(art::BUTTON_ROUND), MENU_TINT);
  ui::AddIcon(scene, &menu.button->GetNode(), sprites.Get(art::ICON_MENU), {92, 92});
  out.menuButton = menu.button;

  ui::ButtonParts replay = ui::AddButton(scene, "ReplayButton", canvas, ui::TOP_RIGHT, {-115, -135}, round,
                                         sprites.Get(art::BUTTON_ROUND), REPLAY_TINT);
  ui::AddIcon(scene, &replay.button->GetNode(), sprites.Get(art::ICON_REPLAY), {92, 92});
  out.replayButton = replay.button;
  // The advert badge, authored on the button and never shown.
  SceneObject& badge = ui::Box(scene, "AdsIcon", &replay.button->GetNode(), ui::TOP_RIGHT, {-18, -18}, {56, 56});
  out.replayAdsIcon = ui::AddImage(badge, sprites.Get(art::STAR));

  SceneObject& add = ui::Box(scene, "AddButton", canvas, ui::TOP_RIGHT, {-115, -315}, round);
  Image* addFace = ui::AddImage(add, sprites.Get(art::BUTTON_ROUND), ADD_TINT, true);
  out.addButton = add.AddComponent<Toggle>();
  out.addButton->SetTargetGraphic(addFace);
  Image* plus = ui::AddIcon(scene, &add.GetNode(), sprites.Get(art::ICON_ADD), {92, 92});
  out.addButton->SetOnGraphic(plus);
  // Its advert badge, like the replay button's: authored, never shown.
  SceneObject& addBadge = ui::Box(scene, "AdsIcon", &add.GetNode(), ui::TOP_RIGHT, {-18, -18}, {56, 56});
  out.addAdsIcon = ui::AddImage(addBadge, sprites.Get(art::STAR));

  // The aids along the bottom edge, clear of the developer's skip button between them and of the
  // cheat panel's hold corner.
  ui::ButtonParts undo = ui::AddButton(scene, "UndoButton", canvas, ui::BOTTOM, {-250, 110}, round,
                                       sprites.Get(art::BUTTON_ROUND), UNDO_TINT);
  ui::AddIcon(scene, &undo.button->GetNode(), sprites.Get(art::ICON_UNDO), {92, 92});
  out.undoButton = undo.button;
  ui::ButtonParts hint = ui::AddButton(scene, "HintButton", canvas, ui::BOTTOM, {250, 110}, round,
                                       sprites.Get(art::BUTTON_ROUND), HINT_TINT);
  ui::AddIcon(scene, &hint.button->GetNode(), sprites.Get(art::ICON_HINT), {92, 92});
  out.hintButton = hint.button;

  if (options.developer) {
    ui::ButtonParts skip = ui::AddButton(scene, "SkipButton", canvas, ui::BOTTOM, {0, 90}, {300, 96},
                                         sprites.Get(art::BUTTON_WIDE), Color{0.45F, 0.45F, 0.55F, 0.85F});
    Text* skipLabel = ui::AddButtonLabel(scene, skip, "developer.skip", ui::OnColorStyle(art::PlainFont(), 38));
    skipLabel->Object().AddComponent<LocalizedText>()->SetKey("developer.skip");
    out.skip = skip.button->Object().AddComponent<SkipLevel>();
    out.skip->SetButton(skip.button);
  }
}

void BuildLayers(Scene& scene, const InterfaceOptions& options, GameInterface& out) {
  // A plain node at the world's origin: its children stand where the world puts them.
  SceneObject& hints = scene.CreateObject("Hints");
  const float unit = 1.0F / options.hintUnitsPerWorldUnit;
  hints.GetNode().SetLocalScale({unit, unit, 1.0F});
  out.hintsCanvas = hints.AddComponent<Canvas>();
  out.hintsCanvas->SetRenderMode(CanvasRenderMode::WorldSpace);
  out.hintsCanvas->SetSortOrder(5);
  hints.SetActive(false);

  SceneObject& dialogs = scene.CreateUiObject("Dialogs");
  out.dialogsCanvas = dialogs.AddComponent<Canvas>();
  out.dialogsCanvas->SetSortOrder(10);
  SceneObject& shadow = ui::Stretch(scene, "Shadow", &dialogs.GetNode());
  // A plain fill; it takes the pointer, so nothing behind an open dialog can be tapped.
  out.dialogsShadow = ui::AddImage(shadow, nullptr, ui::SHADE.WithAlpha(0.0F), true);
  dialogs.SetActive(false);

  SceneObject& backgrounds = scene.CreateUiObject("BackgroundsCanvas");
  out.backgroundsCanvas = backgrounds.AddComponent<Canvas>();
  out.backgroundsCanvas->SetSortOrder(11);
  backgrounds.SetActive(false);
}

// [SECTION] menu

// One switch: a translucent row with the title on the left and the switch picture on the right.
struct SwitchRow {
  Toggle* toggle = nullptr;
  LocalizeToggleView* title = nullptr;
};

SwitchRow MakeSwitchRow(Scene& scene, DialogFrame& frame, const std::string& name, const std::string& onKey,
                        const std::string& offKey, float y, const DialogArt& art) {
  SwitchRow row;
  SceneObject& object = ui::Box(scene, name, &frame.panel->GetNode(), ui::CENTRE, {0, y}, {660, 130});
  Image* face = ui::AddImage(object, art.wide, ROW_TINT, true);
  row.toggle = object.AddComponent<Toggle>();
  row.toggle->SetTargetGraphic(face);
  row.toggle->SetColors(ColorBlock::None());

  SceneObject& on = ui::Box(scene, "On", &object.GetNode(), {{1, 0.5F}, {1, 0.5F}}, {-36, 2}, {150, 82});
  SceneObject& off = ui::Box(scene, "Off", &object.GetNode(), {{1, 0.5F}, {1, 0.5F}}, {-36, 2}, {150, 82});
  row.toggle->SetOnGraphic(ui::AddImage(on, art.switchOn));
  row.toggle->SetOffGraphic(ui::AddImage(off, art.switchOff));

  SceneObject& label = ui::Box(scene, "Title", &object.GetNode(), {{0, 0.5F}, {0, 0.5F}}, {44, 4}, {420, 110});
  TextStyle style = ui::DialogStyle(art.font, 50);
  style.horizontal = TextAlignH::Left;
  Text* text = ui::AddText(label, onKey, style, ui::INK);
  frame.fonts->Texts().emplace_back(text);
  auto* localized = label.AddComponent<LocalizedText>();
  row.title = label.AddComponent<LocalizeToggleView>();
  row.title->SetLocalizeEvent(localized);
  row.title->SetKeys(onKey, offKey);
  return row;
}

Template<MenuController> MenuTemplate(const DialogArt& art, const InterfaceOptions& options) {
  const std::string version = options.applicationVersion;
  const BuildManifestResource manifest = options.buildManifest;
  return [art, version, manifest](Scene& scene) -> MenuController* {
    const Vector2 size{860, 1250};
    DialogFrame frame = MakeDialogFrame(scene, "Menu", art, size);
    auto* menu = frame.root->AddComponent<MenuController>();
    menu->SetBackground(frame.panel);
    menu->SetFontController(frame.fonts);
    Title(scene, frame, "menu.title", size, art);

    // On the header band's right, clear of the title.
    ui::ButtonParts close = ui::AddButton(scene, "CloseButton", &frame.panel->GetNode(), ui::TOP_RIGHT, {-88, -88},
                                          {108, 108}, art.round, DANGER_TINT);
    ui::AddIcon(scene, &close.button->GetNode(), art.close, {70, 70});
    menu->SetCloseButton(close.button);

    SwitchRow sound = MakeSwitchRow(scene, frame, "SoundToggle", "menu.sound.on", "menu.sound.off", 335, art);
    menu->SetSoundToggle(sound.toggle);
    menu->SetSoundToggleView(sound.title);
    SwitchRow vibration =
        MakeSwitchRow(scene, frame, "VibrationToggle", "menu.vibration.on", "menu.vibration.off", 185, art);
    menu->SetVibrationToggle(vibration.toggle);
    menu->SetVibrationToggleView(vibration.title);
    // On: the liquid game; off: the balls game. The flow shows the game being played.
    SwitchRow variant = MakeSwitchRow(scene, frame, "VariantToggle", "menu.variant.liquid", "menu.variant.balls", 35, art);
    menu->SetVariantToggle(variant.toggle);
    menu->SetVariantToggleView(variant.title);
    SwitchRow symbols = MakeSwitchRow(scene, frame, "SymbolsToggle", "menu.symbols.on", "menu.symbols.off", -115, art);
    menu->SetSymbolsToggle(symbols.toggle);
    menu->SetSymbolsToggleView(symbols.title);

    menu->SetBackgroundButton(
        WideButton(scene, frame, "BackgroundButton", "menu.backgrounds", {0, -270}, {660, 130}, THEME_TINT, art));
    // As wide as the switch rows: "Réinitialiser la progression" is the longest label.
    menu->SetResetButton(WideButton(scene, frame, "ResetButton", "menu.reset", {0, -410}, {660, 130}, DANGER_TINT, art));

    // The hidden containers: a level number entry and the language list, over the buttons.
    SceneObject& level = ui::Box(scene, "LevelContainer", &frame.panel->GetNode(), ui::CENTRE, {0, -270}, {660, 140});
    Body(scene, frame, "menu.level", {-170, 0}, {300, 120}, 44, art)->GetNode().SetParent(&level.GetNode(), false);
    SceneObject& fieldObject = ui::Box(scene, "InputField", &level.GetNode(), ui::CENTRE, {160, 0}, {300, 110});
    ui::AddImage(fieldObject, art.wide, Color::White(), true);
    auto* field = fieldObject.AddComponent<InputField>();
    field->SetContentType(ContentType::IntegerNumber);
    field->SetCharacterLimit(10);
    SceneObject& fieldText = ui::Stretch(scene, "Text", &fieldObject.GetNode());
    field->SetTextComponent(ui::AddText(fieldText, "", ui::DialogStyle(art.font, 48), ui::INK));
    menu->SetLevelContainer(&level);
    menu->SetInputField(field);

    SceneObject& locale = ui::Box(scene, "LocaleContainer", &frame.panel->GetNode(), ui::CENTRE, {0, -410}, {660, 140});
    Body(scene, frame, "menu.language", {-170, 0}, {300, 120}, 44, art)->GetNode().SetParent(&locale.GetNode(), false);
    SceneObject& dropdownObject = ui::Box(scene, "Dropdown", &locale.GetNode(), ui::CENTRE, {160, 0}, {300, 110});
    ui::AddImage(dropdownObject, art.wide, Color::White(), true);
    auto* dropdown = dropdownObject.AddComponent<Dropdown>();
    SceneObject& caption = ui::Stretch(scene, "Caption", &dropdownObject.GetNode());
    dropdown->SetCaptionText(ui::AddText(caption, "", ui::DialogStyle(art.font, 42), ui::INK));
    dropdown->SetListSprite(art.panel);
    dropdownObject.AddComponent<LocalizeDropdownView>()->SetDropdown(dropdown);
    menu->SetLocaleContainer(&locale);

    SceneObject& versionObject = ui::Box(scene, "Version", &frame.panel->GetNode(), ui::BOTTOM, {0, 72}, {600, 60});
    // Authored text: the version alone, kept when the build manifest cannot be read.
    Text* versionText = ui::AddText(versionObject, version, ui::DialogStyle(art.font, 36), ui::INK_SOFT);
    frame.fonts->Texts().emplace_back(versionText);
    menu->SetVersionTitle(versionText);
    menu->SetApplicationVersion(version);
    menu->SetBuildManifest(manifest);
    return menu;
  };
}

// [SECTION] confirmation

Template<ConfirmationController> ConfirmationTemplate(const DialogArt& art) {
  return [art](Scene& scene) -> ConfirmationController* {
    const Vector2 size{840, 820};
    DialogFrame frame = MakeDialogFrame(scene, "Confirmation", art, size);
    auto* confirmation = frame.root->AddComponent<ConfirmationController>();
    confirmation->SetBackground(frame.panel);
    confirmation->SetFontController(frame.fonts);
    Title(scene, frame, "confirmation.title", size, art);
    Body(scene, frame, "confirmation.text", {0, 40}, {680, 300}, 54, art);
    confirmation->SetCancelButton(
        WideButton(scene, frame, "CancelButton", "confirmation.cancel", {-185, -245}, {345, 130}, CALM_TINT, art));
    confirmation->SetDoneButton(
        WideButton(scene, frame, "DoneButton", "confirmation.done", {185, -245}, {345, 130}, DANGER_TINT, art));
    return confirmation;
  };
}

// [SECTION] stuck

Template<StuckController> StuckTemplate(const DialogArt& art) {
  return [art](Scene& scene) -> StuckController* {
    const Vector2 size{840, 900};
    DialogFrame frame = MakeDialogFrame(scene, "Stuck", art, size);
    auto* stuck = frame.root->AddComponent<StuckController>();
    stuck->SetBackground(frame.panel);
    stuck->SetFontController(frame.fonts);
    Title(scene, frame, "stuck.title", size, art);
    Body(scene, frame, "stuck.text", {0, 130}, {680, 200}, 50, art);
    // One way out a row; a way that is closed is hidden and leaves its row empty.
    stuck->SetUndoButton(WideButton(scene, frame, "UndoButton", "stuck.undo", {0, -20}, {560, 120}, UNDO_TINT, art));
    stuck->SetRestartButton(
        WideButton(scene, frame, "RestartButton", "stuck.restart", {0, -170}, {560, 120}, REPLAY_TINT, art));
    stuck->SetAddButton(WideButton(scene, frame, "AddButton", "stuck.add", {0, -320}, {560, 120}, ADD_TINT, art));
    return stuck;
  };
}

// [SECTION] congratulations

Template<CongratulationsController> CongratulationsTemplate(const DialogArt& art) {
  return [art](Scene& scene) -> CongratulationsController* {
    const Vector2 size{820, 780};
    DialogFrame frame = MakeDialogFrame(scene, "Congratulations", art, size);
    auto* congratulations = frame.root->AddComponent<CongratulationsController>();
    congratulations->SetBackground(frame.panel);
    congratulations->SetFontController(frame.fonts);
    Title(scene, frame, "congratulations.title", size, art);
    // Three stars, the middle one raised and larger.
    const struct {
      float x, y, size;
    } stars[] = {{-180, 95, 150}, {0, 125, 200}, {180, 95, 150}};
    for (const auto& star : stars) {
      SceneObject& object = ui::Box(scene, "Star", &frame.panel->GetNode(), ui::CENTRE, {star.x, star.y}, {star.size, star.size});
      ui::AddImage(object, art.star)->SetPreserveAspect(true);
    }
    Body(scene, frame, "congratulations.text", {0, -70}, {680, 110}, 60, art);
    congratulations->SetNextButton(
        WideButton(scene, frame, "NextButton", "congratulations.next", {0, -240}, {560, 150}, GO_TINT, art));
    return congratulations;
  };
}

// [SECTION] cracker

Template<Component> CrackerTemplate(const SpriteLibrary& sprites) {
  SpriteRef confetti = sprites.Get(art::CONFETTI);
  SpriteRef sparkle = sprites.Get(art::SPARKLE);
  return [confetti, sparkle](Scene& scene) -> Component* {
    SceneObject& root = scene.CreateObject("Cracker");
    auto* cracker = root.AddComponent<ConfettiCracker>();

    SceneObject& paper = scene.CreateObject("Confetti", &root.GetNode());
    auto* strips = paper.AddComponent<ParticleSystem>();
    strips->SetSprite(confetti);
    strips->SetSortingOrder(20);
    auto& main = strips->Main();
    main.duration = 0.4F;
    // A fast shot that the air soon slows: the strips rise past the dialog, spread over the
    // screen and flutter down slowly (falling speed gravity / drag).
    main.startLifetimeMin = 3.5F;
    main.startLifetimeMax = 4.5F;
    main.startSpeedMin = 18.0F;
    main.startSpeedMax = 30.0F;
    main.startSizeMin = 0.28F;
    main.startSizeMax = 0.5F;
    main.gravity = 6.0F;
    main.drag = 1.6F;
    main.endSizeFactor = 0.85F;
    main.spreadDegrees = 60.0F;
    main.angularSpeedMax = 9.0F;
    main.randomHue = true;
    main.palette = ConfettiPalette();
    strips->Bursts() = {{0.0F, 70}, {0.12F, 45}, {0.25F, 25}};
    cracker->Systems().emplace_back(strips);

    SceneObject& glints = scene.CreateObject("Glints", &root.GetNode());
    auto* stars = glints.AddComponent<ParticleSystem>();
    stars->SetSprite(sparkle);
    stars->SetSortingOrder(21);
    auto& starMain = stars->Main();
    starMain.duration = 0.3F;
    starMain.startLifetimeMin = 1.0F;
    starMain.startLifetimeMax = 1.8F;
    starMain.startSpeedMin = 14.0F;
    starMain.startSpeedMax = 24.0F;
    starMain.startSizeMin = 0.25F;
    starMain.startSizeMax = 0.45F;
    starMain.gravity = 3.0F;
    starMain.drag = 2.0F;
    starMain.spreadDegrees = 50.0F;
    starMain.angularSpeedMax = 3.0F;
    stars->Bursts() = {{0.02F, 16}};
    cracker->Systems().emplace_back(stars);
    return cracker;
  };
}


// [SECTION] hints

// Hint units: one is a unit of the reference canvas; the hint's root is the point it was cloned
// at (a tube's node: the bottom of the glass, at its centre).
struct HintArt {
  SpriteRef hand;
  SpriteRef handMirrored;
  SpriteRef bubble;
  SpriteRef panel;
  SpriteRef wide;
  FontAsset font;
  float tubeClearance;  // from the hint's root to the near side of the tube's glass
};

// The hand's box, finger up before it is turned; the fingertip is its top edge, a little off the
// middle (see the hand's drawing).
constexpr Vector2 HAND_SIZE{132, 178};
constexpr float HAND_TRAVEL = 18;       // the press, towards the tube
constexpr float HAND_HEIGHT = 230;      // above the glass's bottom: the middle of a four-ball tube
constexpr float HAND_HEIGHT_LOW = 110;  // between two tubes: its lowest ball, near the caption below
constexpr float FINGER_GAP = 14;        // between the fingertip at full travel and the glass
constexpr float CAPTION_GAP = 18;       // between the caption and the glass
// Five short lines at the caption's size: the longest captions (French, German) need them, and
// the longest word ("maintenant") one line's width.
constexpr Vector2 CAPTION_SIZE{300, 320};
constexpr double CAPTION_TEXT = 44;      // reference units; never under CAPTION_TEXT_MIN, to read
constexpr double CAPTION_TEXT_MIN = 40;  // from a phone held at arm's length

// A tap or pour hint on one side of its tube (`side` -1: left of the tube, pointing right; +1:
// right of it, pointing left, the hand mirrored): the pressing hand and a caption under it, both
// kept off the tube; neither takes the pointer, so the tube under the finger can still be tapped.
// Between two tubes (`between`) the gap holds the hand alone: it points low at the tube, and the
// caption hangs below the glasses, under the hand.
Template<Component> PointingHintTemplate(const HintArt& art, const std::string& name, const std::string& key, float side,
                                         bool between) {
  return [art, name, key, side, between](Scene& scene) -> Component* {
    SceneObject& root = scene.CreateUiObject(name);
    root.GetNode().AsRect()->SetSizeDelta({0, 0});
    auto* fonts = root.AddComponent<FontController>();
    const float towardTube = -side;  // +1: the tube is to the right
    // The turned hand's fingertip is nearly half its length ahead of its centre; at full travel
    // it stops FINGER_GAP short of the glass.
    const float tipAhead = HAND_SIZE.y * 0.46F;
    const float handX = towardTube * (art.tubeClearance - FINGER_GAP - HAND_TRAVEL - tipAhead);

    const float handY = between ? HAND_HEIGHT_LOW : HAND_HEIGHT;
    SceneObject& hand = ui::Box(scene, "Hand", &root.GetNode(), ui::CENTRE, {handX, handY}, HAND_SIZE);
    hand.GetNode().SetLocalEulerAngles({0, 0, -90.0F * towardTube});
    Image* picture = ui::AddImage(hand, towardTube > 0 ? art.hand : art.handMirrored);
    picture->SetPreserveAspect(true);
    auto* pointer = hand.AddComponent<HintPointer>();
    pointer->SetDirection({towardTube, 0});
    pointer->SetTravel(HAND_TRAVEL);

    // Under the hand, centred on it as far as the glass allows.
    const float nearLimit = art.tubeClearance - CAPTION_GAP - CAPTION_SIZE.x * 0.5F;
    const float captionX = between ? handX : towardTube * std::min(towardTube * handX, nearLimit);
    const float captionY = between ? -CAPTION_GAP - CAPTION_SIZE.y * 0.5F
                                   : HAND_HEIGHT - HAND_SIZE.x * 0.5F - 20 - CAPTION_SIZE.y * 0.5F;
    SceneObject& caption = ui::Box(scene, "Caption", &root.GetNode(), ui::CENTRE, {captionX, captionY}, CAPTION_SIZE);
    ui::AddImage(caption, art.bubble);
    // Padded off the bubble's rounded corners.
    SceneObject& label = ui::Box(scene, "Text", &caption.GetNode(), ui::CENTRE, {0, 3},
                                 {CAPTION_SIZE.x - 60, CAPTION_SIZE.y - 44});
    Text* text = ui::AddText(label, key, ui::DialogStyle(art.font, CAPTION_TEXT), ui::INK);
    text->SetMinFontSize(CAPTION_TEXT_MIN);
    label.AddComponent<LocalizedText>()->SetKey(key);
    fonts->Texts().emplace_back(text);
    return fonts;
  };
}

// The colour hint: a panel below the board with the rule of the game and a close button.
Template<ColorHintController> ColorHintTemplate(const HintArt& art, Vector2 place) {
  return [art, place](Scene& scene) -> ColorHintController* {
    SceneObject& root = scene.CreateUiObject("ColorHint");
    RectNode& rect = *root.GetNode().AsRect();
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition(place);
    auto* hint = root.AddComponent<ColorHintController>();
    auto* fonts = root.AddComponent<FontController>();

    const Vector2 size{920, 500};
    SceneObject& panel = ui::Box(scene, "Panel", &root.GetNode(), ui::CENTRE, {0, 0}, size);
    // The panel takes the pointer, so a tap beside its button does nothing.
    ui::AddImage(panel, art.panel, Color::White(), true);

    auto label = [&](const std::string& name, const std::string& key, Vector2 at, Vector2 box, double fontSize,
                     double minSize, const Color& color) {
      SceneObject& object = ui::Box(scene, name, &panel.GetNode(), ui::CENTRE, at, box);
      Text* text = ui::AddText(object, key, ui::DialogStyle(art.font, fontSize), color);
      text->SetMinFontSize(minSize);
      object.AddComponent<LocalizedText>()->SetKey(key);
      fonts->Texts().emplace_back(text);
    };
    label("Title", "hint.color.title", {0, 175}, {780, 76}, 54, 40, ui::INK);
    // Four lines of the longest language at the caption size.
    label("Text", "hint.color.text", {0, 35}, {840, 210}, CAPTION_TEXT - 2, CAPTION_TEXT_MIN, ui::INK_SOFT);

    ui::ButtonParts close =
        ui::AddButton(scene, "CloseButton", &panel.GetNode(), ui::CENTRE, {0, -165}, {380, 110}, art.wide, GO_TINT);
    Text* closeLabel = ui::AddButtonLabel(scene, close, "hint.color.close", ui::OnColorStyle(art.font, 44));
    closeLabel->Object().AddComponent<LocalizedText>()->SetKey("hint.color.close");
    fonts->Texts().emplace_back(closeLabel);
    hint->SetCloseButton(close.button);
    return hint;
  };
}

// [SECTION] backgrounds

constexpr Vector2 ITEM_CELL{240, 400};

// One grid item: the theme's card, the frame round it when it is current, its lock mark, and the
// advert badge that is never shown.
Template<BackgroundItemView> BackgroundItemTemplate(const SpriteLibrary& sprites) {
  SpriteRef frameSprite = sprites.Get(art::SELECTION_FRAME);
  SpriteRef lockSprite = sprites.Get(art::ICON_LOCK);
  SpriteRef starSprite = sprites.Get(art::STAR);
  return [frameSprite, lockSprite, starSprite](Scene& scene) -> BackgroundItemView* {
    SceneObject& root = scene.CreateUiObject("Item");
    root.GetNode().AsRect()->SetSizeDelta(ITEM_CELL);
    auto* item = root.AddComponent<BackgroundItemView>();

    // Behind the card and larger than it, so only the ring round it shows.
    SceneObject& frame = ui::Stretch(scene, "Frame", &root.GetNode());
    frame.GetNode().AsRect()->SetSizeDelta({48, 48});
    Image* frameImage = ui::AddImage(frame, frameSprite, FRAME_TINT);

    SceneObject& picture = ui::Stretch(scene, "Picture", &root.GetNode());
    Image* image = ui::AddImage(picture, nullptr, Color::White(), true);
    auto* button = picture.AddComponent<Button>();
    button->SetTargetGraphic(image);

    SceneObject& lock = ui::Box(scene, "LockedIcon", &root.GetNode(), {{1, 0}, {0.5F, 0.5F}}, {-46, 50}, {76, 76});
    Image* lockImage = ui::AddImage(lock, lockSprite);
    SceneObject& ads = ui::Box(scene, "AdsIcon", &root.GetNode(), {{1, 1}, {0.5F, 0.5F}}, {-40, -40}, {60, 60});
    Image* adsImage = ui::AddImage(ads, starSprite);

    item->SetButton(button);
    item->SetImage(image);
    item->SetSelectionImage(frameImage);
    item->SetLockedIcon(lockImage);
    item->SetAdsIcon(adsImage);
    return item;
  };
}

Template<BackgroundsMenuView> BackgroundsMenuTemplate(const DialogArt& art, const SpriteLibrary& sprites) {
  Template<BackgroundItemView> itemTemplate = BackgroundItemTemplate(sprites);
  return [art, itemTemplate](Scene& scene) -> BackgroundsMenuView* {
    const Vector2 size{900, 1640};
    DialogFrame frame = MakeDialogFrame(scene, "Backgrounds", art, size);
    auto* menu = frame.root->AddComponent<BackgroundsMenuView>();
    menu->SetBackgroundImage(frame.panel);
    menu->SetFontController(frame.fonts);
    menu->SetItemViewTemplate(itemTemplate);
    Title(scene, frame, "backgrounds.title", size, art);

    ui::ButtonParts close = ui::AddButton(scene, "CloseButton", &frame.panel->GetNode(), ui::TOP_RIGHT, {-40, -40},
                                          {120, 120}, art.round, DANGER_TINT);
    ui::AddIcon(scene, &close.button->GetNode(), art.close, {76, 76});
    menu->SetCloseButton(close.button);

    // Three columns of cards under the header band.
    const Vector2 spacing{36, 40};
    const Vector2 gridSize{ITEM_CELL.x * 3 + spacing.x * 2, ITEM_CELL.y * 3 + spacing.y * 2};
    SceneObject& gridObject =
        ui::Box(scene, "Grid", &frame.panel->GetNode(), ui::BOTTOM, {0, 70 + gridSize.y * 0.5F}, gridSize);
    auto* grid = gridObject.AddComponent<GridLayoutGroup>();
    grid->SetCellSize(ITEM_CELL);
    grid->SetSpacing(spacing);
    grid->SetConstraint(GridConstraint::FixedColumnCount, 3);
    grid->SetChildAlignment(ChildAlignment::UpperCenter);
    menu->SetGridLayoutGroup(grid);
    return menu;
  };
}

}  // namespace

const std::vector<Color>& ConfettiPalette() {
  static const std::vector<Color> palette = {
      {1.00F, 0.36F, 0.45F, 1}, {1.00F, 0.76F, 0.20F, 1}, {0.30F, 0.80F, 0.50F, 1}, {0.25F, 0.65F, 1.00F, 1},
      {0.66F, 0.45F, 1.00F, 1}, {1.00F, 0.55F, 0.85F, 1}, {0.30F, 0.90F, 0.90F, 1}, {1.00F, 0.55F, 0.25F, 1},
  };
  return palette;
}

GameInterface BuildGameInterface(Scene& scene, const SpriteLibrary& sprites, const InterfaceOptions& options) {
  GameInterface out;
  BuildMainCanvas(scene, sprites, options, out);
  BuildLayers(scene, options, out);
  const DialogArt art{sprites.Get(art::PANEL_DAWN), sprites.Get(art::BUTTON_WIDE), sprites.Get(art::BUTTON_ROUND),
                      sprites.Get(art::ICON_CLOSE), sprites.Get(art::SWITCH_ON),  sprites.Get(art::SWITCH_OFF),
                      sprites.Get(art::STAR),       art::RoundedFont()};
  out.menuTemplate = MenuTemplate(art, options);
  out.confirmationTemplate = ConfirmationTemplate(art);
  out.congratulationsTemplate = CongratulationsTemplate(art);
  out.stuckTemplate = StuckTemplate(art);
  out.crackerTemplate = CrackerTemplate(sprites);
  const HintArt hintArt{sprites.Get(art::HAND),        sprites.Get(art::HAND_MIRRORED), sprites.Get(art::HINT_BUBBLE),
                        sprites.Get(art::PANEL),       sprites.Get(art::BUTTON_WIDE),   art::RoundedFont(),
                        options.hintTubeClearance};
  for (std::size_t place = 0; place < 4; ++place) {
    const float side = place % 2 == 0 ? -1.0F : 1.0F;
    const bool between = place >= 2;
    out.tapHintTemplates[place] = PointingHintTemplate(hintArt, "TapHint", "hint.tap", side, between);
    out.pourHintTemplates[place] = PointingHintTemplate(hintArt, "PourHint", "hint.pour", side, between);
  }
  out.colorHintTemplate = ColorHintTemplate(hintArt, options.colorHintPlace);
  out.backgroundsMenuTemplate = BackgroundsMenuTemplate(art, sprites);
  return out;
}

}  // namespace vials
