/*
 * Assembles the game's scene and answers questions about it from outside. Build makes the parts
 * both variants share, calls BuildVariant for the liquid or balls board, then lays the interface,
 * the flow and the screen fit over them. BuildVariant can run again later through VariantSwitch:
 * it replaces the board's object and passes the new templates, sizes and animations to the shared
 * components that stay. The order of steps matters, because each later step reads member pointers
 * set by an earlier one. ResolveTarget turns text names into scene objects, and the Dump methods
 * report the current state as JSON.
 */
#include "game/game_scene.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "art/art.h"
#include "game/target_index.h"
#include "game/layout_dump.h"
#include "game/screen_fit.h"
#include "audio/audio_effects_controller.h"
#include "audio/background_music_controller.h"
#include "audio/sound_bank.h"
#include "core/tube_controller.h"
#include "flow/ui_controller.h"
#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "interaction/explosion_color_controller.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_change_animation_liquid.h"
#include "interaction/tube_explosion_controller.h"
#include "interaction/tube_select_animations.h"
#include "interaction/tube_selection_view.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/input/capsule_collider.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text.h"
#include "presentation/button_view.h"
#include "presentation/layout_view.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_segment_views.h"
#include "presentation/tube_views.h"
#include "rewards/progress_observer.h"
#include "rewards/rewarded_ads_controller.h"
#include "themes/background_image_controller.h"
#include "themes/backgrounds_collection_controller.h"
#include "themes/theme_assets.h"
#include "themes/theme_controller.h"
#include "themes/title_color_controller.h"

#ifndef VIALS_MANIFEST_PATH
// The build can define this path itself; the guard keeps the file compiling when it does not.
#define VIALS_MANIFEST_PATH ""
#endif
#ifndef VIALS_APP_VERSION
#define VIALS_APP_VERSION "1.0"
#endif

namespace vials {

namespace {

using T = BallsTuning;

// Tubes per row by tube count: balanced rows (6 as 3 + 3, 10 as 5 + 5, 11 as 6 + 5, 12 as 6 + 6).
// Two tubes stand as in a row of four: close enough together that the tutorial's hands and
// captions have room beside them on a phone.
const std::vector<int> ITEM_ROW_COUNTS = {1, 1, 4, 3, 4, 5, 3, 4, 4, 5, 5, 6, 6, 7, 7};

// An installed game keeps the manifest with its assets; a build reads the one it wrote.
BuildManifestResource FindBuildManifest() {
  const std::filesystem::path installed = Resources::Root() / "build_manifest.json";
  // The overload taking an error code reports a failed lookup as false instead of throwing, so an
  // unreadable location leads to the build's own path just as a missing file does.
  std::error_code error;
  return BuildManifestResource(std::filesystem::is_regular_file(installed, error) ? installed
                                                                                   : VIALS_MANIFEST_PATH);
}

// A spray of the tube's colour with a few white glints.
Template<ExplosionColorController> BurstTemplate(const SpriteLibrary& sprites) {
  // Both sprites are looked up once, here, and captured by value. The returned function can
  // therefore run long after this call without needing the library reference.
  SpriteRef particle = sprites.Get(art::PARTICLE);
  SpriteRef sparkle = sprites.Get(art::SPARKLE);
  return [particle, sparkle](Scene& scene) -> ExplosionColorController* {
    SceneObject& root = scene.CreateObject("Burst");
    auto* colors = root.AddComponent<ExplosionColorController>();

    SceneObject& spray = scene.CreateObject("Spray", &root.GetNode());
    auto* drops = spray.AddComponent<ParticleSystem>();
    drops->SetSprite(particle);
    drops->SetSortingOrder(5);
    auto& main = drops->Main();
    main.startLifetimeMin = 0.5F;
    main.startLifetimeMax = 1.1F;
    main.startSpeedMin = 1.5F;
    main.startSpeedMax = 3.5F;
    main.startSizeMin = 0.12F;
    main.startSizeMax = 0.3F;
    main.gravity = 3.0F;
    main.drag = 0.8F;
    main.spreadDegrees = 200.0F;
    drops->Bursts() = {{0.0F, 36}, {0.08F, 18}};
    // The drops are registered with the colour controller and the glints below are not, which is
    // what keeps the glints out of the recolouring. A new particle system that should take the
    // tube's colour has to be added to this list too.
    colors->Particles().emplace_back(drops);

    SceneObject& glints = scene.CreateObject("Glints", &root.GetNode());
    auto* stars = glints.AddComponent<ParticleSystem>();
    stars->SetSprite(sparkle);
    // One above the drops' order of 5, so the glints are drawn over the spray.
    stars->SetSortingOrder(6);
    auto& starMain = stars->Main();
    starMain.startLifetimeMin = 0.4F;
    starMain.startLifetimeMax = 0.8F;
    starMain.startSpeedMin = 0.8F;
    starMain.startSpeedMax = 2.2F;
    starMain.startSizeMin = 0.15F;
    starMain.startSizeMax = 0.3F;
    starMain.gravity = 0.5F;
    starMain.angularSpeedMax = 4.0F;
    stars->Bursts() = {{0.05F, 10}};
    return colors;
  };
}

// The tube-filled haptic pattern from its two assets; a missing or broken one is reported and
// played empty, never a reason to stop the game.
std::string ReadHapticText(const std::string& name) {
  try {
    // A ResourceError is turned into a warning and an empty string. Other exception types pass
    // through to the caller.
    return Resources::ReadText(name);
  } catch (const ResourceError& error) {
    Log::Warning(std::string("haptics: ") + error.what());
    return {};
  }
}

// Reads and parses in two guarded steps, so either failure ends in a default waveform and a single
// warning.
VibrationWaveform ReadWaveform(const std::string& name) {
  const std::string text = ReadHapticText(name);
  // An empty text has already been reported if its read failed; returning here avoids a second
  // warning from the parser about the same asset.
  if (text.empty()) return {};
  try {
    // The catch is wider than the one for reading, since a malformed text may surface as any
    // standard exception. The asset's name is put into the warning because the parser is given the
    // text alone.
    return VibrationWaveform::Parse(text);
  } catch (const std::exception& error) {
    Log::Warning(std::string("haptics: ") + name + ": " + error.what());
    return {};
  }
}

// The object owns the new source; the returned pointer is for wiring it to a controller.
AudioSource* AddSource(SceneObject& object, const std::string& name, bool loop) {
  auto* source = object.AddComponent<AudioSource>(name);
  source->SetLoop(loop);
  return source;
}

// The flow's way to the scene's game switch.
class VariantSwitch : public Component, public GameVariantHost {
 public:
  // Keeps a plain reference, so the scene must outlive this component. Both overrides forward to
  // it, which means a switch asked for by the flow runs the same BuildVariant as the first build.
  explicit VariantSwitch(GameScene& scene) : m_scene(scene) {}
  GameVariant CurrentVariant() const override { return m_scene.Variant(); }
  void BuildVariant(GameVariant variant) override { m_scene.BuildVariant(variant); }

 private:
  GameScene& m_scene;
};

}  // namespace

// The variable is tested for null before a string is made from it, since getenv returns null when
// it is unset. Just the exact text 1 turns the developer setting on: "true" or "01" leave it off.
// The remaining options keep their defaults.
GameSceneOptions GameSceneOptions::FromEnvironment() {
  const char* developer = std::getenv("VIALS_DEVELOPER");
  return {.developer = developer != nullptr && std::string(developer) == "1"};
}

// The sound bank exists before the body runs, and the art is registered before Build, because
// Build asks for sprites by name and for clips from the bank from its first steps on.
GameScene::GameScene(GameVariant variant, GameSceneOptions options)
    : m_options(options), m_sounds(std::make_unique<SoundBank>()) {
  RegisterArt(m_sprites);
  Build(variant);
}

// Defaulted here rather than in the header, where sound_bank.h is included and the unique pointer
// can destroy a complete SoundBank.
GameScene::~GameScene() = default;

// Runs once, from the constructor. The scope opened first covers the whole assembly, including
// BuildGameInterface, which requires its caller to hold one.
void GameScene::Build(GameVariant variant) {
  auto build = m_scene.Build();

  SceneObject& cameraObject = m_scene.CreateObject("Main Camera");
  cameraObject.GetNode().SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject.AddComponent<Camera>();
  camera->SetOrthographicSize(T::CAMERA_SIZE);

  SceneObject& background = m_scene.CreateObject("Background");
  // The camera stands at z -10, this background at 50 and the decoration at 49, so the decoration
  // lies just in front of the background and both lie behind the board.
  background.GetNode().SetLocalPosition({0, 0, 50});
  auto* backgroundRenderer = background.AddComponent<SpriteRenderer>();
  backgroundRenderer->SetSprite(m_sprites.Get(art::BackgroundNames().front()));
  // Wide enough for any window shape the canvas allows; the picture is cropped, never stretched thin.
  backgroundRenderer->SetSize({T::CAMERA_SIZE * 2.0F * 9.0F / 16.0F * 1.4F, T::CAMERA_SIZE * 2.0F * 1.02F});
  // The theme's decorative picture keeps to the screen's edges, so it is sized to the screen.
  SceneObject& decoration = m_scene.CreateObject("Decoration");
  decoration.GetNode().SetLocalPosition({0, 0, 49});
  // The orthographic size is half the visible height, so the height is twice that and the width is
  // 9/16 of the height. With a camera size of 5 the decoration would be 5.625 by 10, and the
  // background above, with its factors 1.4 and 1.02, 7.875 by 10.2.
  decoration.AddComponent<SpriteRenderer>()->SetSize({T::CAMERA_SIZE * 2.0F * 9.0F / 16.0F, T::CAMERA_SIZE * 2.0F});
  // Sets m_themeController, which the flow, the title colours, the backgrounds collection and the
  // developer tools are given later in this build.
  BuildTheme(background, decoration);

  // models and rules
  SceneObject& models = m_scene.CreateObject("Models");
  m_modelController = models.AddComponent<ModelController>(&ProgressObserver::Create);
  // The palette has to be in the model before the segment symbols are set up further down, because
  // they take their colours from the model controller.
  m_modelController->SetColors(LevelAssets::LoadPalette());
  m_modelController->SetTutorials(LevelAssets::LoadTutorials());
  m_tubeController = models.AddComponent<TubeController>();
  m_tubeController->SetModelController(m_modelController);

  // sound
  SceneObject& audio = m_scene.CreateObject("Audio");
  auto* effects = audio.AddComponent<AudioEffectsController>();
  effects->SetSelectTubeEffect(m_sounds->SelectTubeEffect());
  effects->SetUnselectTubeEffect(m_sounds->UnselectTubeEffect());
  effects->SetFilledTubeEffect(m_sounds->FilledTubeEffect());
  effects->SetFireworksEffect(m_sounds->FireworksEffect());
  effects->SetStartPouringEffect(m_sounds->StartPouringEffect());
  effects->SetProcessPouringEffect(m_sounds->ProcessPouringEffect());
  effects->SetEndPouringEffect(m_sounds->EndPouringEffect());
  // Three separate sources let one sound be stopped or looped without touching the others: the
  // general effects, the stoppable selection sound, and the pouring loop, the one source here that
  // repeats.
  effects->SetAudioSource(AddSource(audio, "effects", false));
  effects->SetAudioSourceStoppable(AddSource(audio, "select", false));
  effects->SetAudioSourceLoop(AddSource(audio, "pouring", true));
  SceneObject& musicObject = m_scene.CreateObject("Music");
  auto* music = musicObject.AddComponent<BackgroundMusicController>();
  music->SetClips(m_sounds->MusicClips());
  music->SetAudioSource(AddSource(musicObject, "music", false));

  // the board: what both variants share
  SceneObject& level = m_scene.CreateObject("Level");
  SceneObject& tubes = m_scene.CreateObject("Tubes", &level.GetNode());
  SceneObject& centre = m_scene.CreateObject("Centre", &tubes.GetNode());
  // The vertical shift sits on this child node, which is the layout's root. The level view gets
  // the unshifted parent as its tubes' root, so the two must not be swapped.
  centre.GetNode().SetLocalPosition({0, T::BOARD_CENTRE_Y, 0});
  m_levelController = level.AddComponent<LevelController>();
  m_levelView = level.AddComponent<LevelView>();
  m_layout = level.AddComponent<LayoutView>();
  m_layout->SetRoot(&centre.GetNode());
  m_layout->SetHorizontalSpaceMax(T::HORIZONTAL_SPACE_MAX);
  m_levelView->SetTubesRoot(&tubes.GetNode());
  m_levelView->SetLayoutView(m_layout);
  // Matches the largest entry of the table set on the next line. The table is indexed by tube
  // count and covers 0 to 14: 13 tubes give entry 7, hence rows of 7 and 6. Raising an entry above
  // 7 means raising this as well.
  m_levelView->SetItemRowCountMax(7);
  m_levelView->ItemRowCounts() = ITEM_ROW_COUNTS;
  m_levelController->SetModelController(m_modelController);
  m_levelController->SetLevelView(m_levelView);
  m_symbols = level.AddComponent<SegmentSymbols>();
  {
    std::vector<SpriteRef> shapes;
    for (const std::string& name : art::SymbolNames()) shapes.push_back(m_sprites.Get(name));
    // Pairs the palette with the symbol shapes, both in their own order, so reordering either list
    // changes which shape goes with which colour.
    m_symbols->Setup(m_modelController->Colors(), std::move(shapes));
  }

  // This object outlives a change of variant. The liquid or balls object is created as its child
  // and replaced beneath it, while the selection and explosion components stay.
  SceneObject& selectionObject = m_scene.CreateObject("Selection");
  m_selection = selectionObject.AddComponent<TubeSelectionView>();
  auto* explosion = selectionObject.AddComponent<TubeExplosionController>();
  explosion->SetExplosionTemplate(BurstTemplate(m_sprites));
  explosion->SetAudioEffectsController(effects);
  m_selection->SetLevel(m_levelView);
  m_selection->SetModelController(m_modelController);
  m_selection->SetTubeController(m_tubeController);
  m_selection->SetExplosionController(explosion);
  m_levelView->SetSelectionView(m_selection);
  // Stored before BuildVariant, which hands m_effects to the board builders through their context.
  // The selection, layout, level view and symbols must be set by now for the same reason.
  m_effects = effects;
  BuildVariant(variant);

  // Follows BuildVariant because the hint marks made in here are sized from the offset and width
  // that the board has just supplied.
  BuildInterfaceAndFlow(effects, music);
  // After the interface: its controls are what the board keeps clear of.
  m_fit = AddScreenFit(level,
                       {.layout = m_layout,
                        .level = m_levelView,
                        .camera = camera,
                        .baseSize = T::CAMERA_SIZE,
                        .reachAbove = m_reach.above,
                        .reachBelow = m_reach.below,
                        .reachBeside = m_reach.beside,
                        .glassWidth = m_reach.glass,
                        .background = backgroundRenderer,
                        .decoration = decoration.GetComponent<SpriteRenderer>(),
                        .tools = &m_tools},
                       m_interface);
  // The flow doubles as the vibration controller and does not exist until the interface step, so
  // the explosion controller, made much earlier, receives it last.
  explosion->SetVibrationController(m_flow);
}

// Swaps the board's parts and leaves the shared components in place. It works both inside Build,
// when the screen fit and hint marks do not exist yet, and later on a finished scene, when they
// have to be updated; the null checks below tell the two cases apart.
void GameScene::BuildVariant(GameVariant variant) {
  auto build = m_scene.Build();
  // The selection lets go of the old parts before they go.
  m_selection->Disable();
  // On the first build the handle is empty and there is nothing to destroy.
  if (SceneObject* old = m_variantObject.Get()) old->Destroy();
  SceneObject& object = m_scene.CreateObject(variant == GameVariant::Liquid ? "Liquid" : "Balls",
                                             &m_selection->Object().GetNode());
  m_variantObject = &object;
  const BoardContext context{m_scene, m_sprites, object, m_modelController, m_layout, m_levelView, m_effects, m_symbols};
  // Anything that is not Liquid builds the balls board, and the object's name above follows the
  // same rule. A third variant would need a branch in both places.
  const BoardVariant parts = variant == GameVariant::Liquid ? BuildLiquidBoard(context) : BuildBallsBoard(context);
  m_variant = variant;
  m_levelView->SetTubeTemplate(parts.tubeTemplate);
  m_levelView->SetSegmentsHeight(parts.segmentHeight);
  m_layout->SetItemWidth(parts.itemWidth);
  m_layout->SetVerticalSpacing(parts.verticalSpacing);
  // Remembered as well as applied: on the first build m_fit is still null, and Build reads these
  // values when it creates the fit. On a later switch the block below pushes them into the
  // existing one.
  m_reach = {parts.reachAbove, parts.reachBelow, parts.reachBeside, parts.glassWidth};
  if (m_fit != nullptr) {
    m_fit->SetReach(m_reach.above, m_reach.below, m_reach.beside);
    m_fit->SetGlassWidth(m_reach.glass);
  }
  m_hintMarkOffset = parts.hintMarkOffset;
  m_hintMarkWidth = parts.hintMarkWidth;
  // Skipped on the first build, where BuildPlayerAids calls FitHintMarks itself once the marks
  // exist.
  if (m_hintMarks != nullptr) FitHintMarks();
  m_changeAnimation = parts.changeAnimation;
  m_selectAnimation = parts.selectAnimation;
  // The selection must be given the new animations along with the members above, or it would go on
  // using those of the replaced board.
  m_selection->SetChangeAnimation(parts.changeAnimation);
  m_selection->SetSelectAnimation(parts.selectAnimation);
  m_selection->SetMovesWholeRuns(parts.wholeRuns);
}

// Read through a handle and replaced by BuildVariant, so ask again after a switch instead of
// keeping the pointer.
TubeChangeAnimation* GameScene::ChangeAnimation() const { return m_changeAnimation.Get(); }
TubeSelectAnimation* GameScene::SelectAnimation() const { return m_selectAnimation.Get(); }

// The interface (level number, controls, dialogs, confetti, hints), the game flow over it, the
// backgrounds collection and the add-tube reward: the same for both games.
void GameScene::BuildInterfaceAndFlow(AudioEffectsController* effects, BackgroundMusicController* music) {
  // One factor converts world units to hint units for the values below. The tube clearance is
  // converted after half the glass is taken off: an offset of 1.5 with a glass 1 wide leaves 1
  // world unit, which is 96 hint units at a scale of 96.
  constexpr float hintUnit = T::HINT_UNITS_PER_WORLD_UNIT;
  m_interface = BuildGameInterface(
      m_scene, m_sprites,
      {.developer = m_options.developer,
       .hintUnitsPerWorldUnit = hintUnit,
       .hintTubeClearance = (T::HINT_HORIZONTAL_OFFSET - T::GLASS_WIDTH * 0.5F) * hintUnit,
       .colorHintPlace = {0, T::COLOR_HINT_Y * hintUnit},
       .boardRight = [this] { return m_fit != nullptr ? m_fit->BlockRight() : 0.0F; },
       .boardMiddleY = T::BOARD_CENTRE_Y,
       .applicationVersion = VIALS_APP_VERSION,
       .buildManifest = FindBuildManifest()});
  SceneObject& flowObject = m_scene.CreateObject("Flow");
  m_flow = flowObject.AddComponent<UiController>();
  m_flow->SetMenuTemplate(m_interface.menuTemplate);
  m_flow->SetConfirmationTemplate(m_interface.confirmationTemplate);
  m_flow->SetCongratulationsTemplate(m_interface.congratulationsTemplate);
  m_flow->SetCrackerTemplate(m_interface.crackerTemplate);
  m_flow->SetScreenCanvas(m_interface.canvas);
  m_flow->SetDialogsCanvas(m_interface.dialogsCanvas);
  m_flow->SetDialogsBackground(m_interface.dialogsShadow);
  m_flow->SetHintsCanvas(m_interface.hintsCanvas);
  // The template arrays hold side and placement in one index. Even places are left and odd ones
  // right, and 2 and 3 are the versions for a tube between two others: place 3 gives Right with
  // the flag true, place 0 gives Left with it false.
  for (std::size_t place = 0; place < 4; ++place) {
    const HintPosition side = place % 2 == 0 ? HintPosition::Left : HintPosition::Right;
    m_flow->SetTapHintTemplate(side, place >= 2, m_interface.tapHintTemplates[place]);
    m_flow->SetPourHintTemplate(side, place >= 2, m_interface.pourHintTemplates[place]);
  }
  m_flow->SetColorHintTemplate(m_interface.colorHintTemplate);
  m_flow->SetHintHorizontalOffset(T::HINT_HORIZONTAL_OFFSET);
  m_flow->SetMenuButton(m_interface.menuButton);
  m_flow->SetReplayButton(m_interface.replayButton);
  m_flow->SetReplayAdsIcon(m_interface.replayAdsIcon);
  m_flow->SetAddButton(m_interface.addButton);
  m_flow->SetLevelNumberView(m_interface.levelNumber);
  m_flow->SetModelController(m_modelController);
  m_flow->SetLevelController(m_levelController);
  m_flow->SetBackgroundMusicController(music);
  m_flow->SetAudioEffectsController(effects);
  m_flow->SetTubeController(m_tubeController);
  m_flow->SetThemeController(m_themeController);
  m_flow->SetLevelView(m_levelView);
  m_flow->SetTubeSelectionView(m_selection);
  // The switch lives on the flow's object, beside the controller that uses it.
  m_flow->SetVariantHost(flowObject.AddComponent<VariantSwitch>(*this));
  m_flow->SetSegmentSymbols(m_symbols);
  m_flow->SetStuckTemplate(m_interface.stuckTemplate);
  // Fills m_aids, so it has to come before the next line passes that pointer to the flow.
  BuildPlayerAids(flowObject);
  m_flow->SetPlayerAids(m_aids);
  m_flow->SetAHAPFile(ReadHapticText("haptics/tube_filled.ahap"));
  m_flow->SetWaveFormAsset(ReadWaveform("haptics/tube_filled.waveform"));

  // Reads m_flow and m_themeController, and sets the controller that the next line gives back to
  // the flow.
  BuildBackgroundsCollection();
  m_flow->SetBackgroundsCollectionController(m_backgrounds);

  // The level title takes the theme's title colours.
  auto* titleColors = m_themeController->Object().AddComponent<TitleColorController>();
  titleColors->SetThemeController(m_themeController);
  titleColors->Texts().emplace_back(m_interface.levelNumber->Object().GetComponent<Text>());


  SceneObject& rewards = m_scene.CreateObject("Rewards");
  m_rewards = rewards.AddComponent<RewardedAdsController>();
  // The add button is shared: the flow, the player aids and this controller each hold it. A change
  // to its type or lifetime touches all three.
  m_rewards->SetButton(m_interface.addButton);
  m_rewards->SetModelController(m_modelController);
  m_rewards->SetLevelController(m_levelController);
  m_rewards->SetVibrationController(m_flow);
  m_rewards->SetAdsIcon(m_interface.addAdsIcon);

  // The skip control is absent without the developer setting, so the last entry of the controls
  // can be null. Build gives the screen fit the address of m_tools right after this method, so the
  // member has to stay where it is for as long as the fit uses it.
  m_tools = AddDeveloperTools(m_scene, m_sprites,
                              {.developer = m_options.developer,
                               .promo = m_options.promo,
                               .themes = m_themeController,
                               .crackerTemplate = m_interface.crackerTemplate,
                               .controls = {&m_interface.menuButton->Object(), &m_interface.replayButton->Object(),
                                            &m_interface.addButton->Object(), &m_interface.undoButton->Object(),
                                            &m_interface.hintButton->Object(),
                                            m_interface.skip != nullptr ? &m_interface.skip->Object() : nullptr}});
}

// Undo, the hint with its marks over the board, the stuck dialog's search and resume.
void GameScene::BuildPlayerAids(SceneObject& flowObject) {
  // Expects the interface, the selection and the board to exist already. It takes the flow's
  // object so that the aids sit beside the flow controller.
  m_aids = flowObject.AddComponent<PlayerAidsController>();
  m_aids->SetModelController(m_modelController);
  m_aids->SetTubeController(m_tubeController);
  m_aids->SetTubeSelectionView(m_selection);
  m_aids->SetLevelView(m_levelView);
  m_aids->SetUndoButton(m_interface.undoButton);
  m_aids->SetHintButton(m_interface.hintButton);
  m_aids->SetAddButton(m_interface.addButton);

  SceneObject& marksObject = m_scene.CreateObject("HintMarks");
  auto* marks = marksObject.AddComponent<HintMarksView>();
  // Makes one mark as a child of the marks object. It starts inactive so that nothing is drawn
  // before a hint is asked for, and its sorting order of 30 puts it over the burst particles at 5
  // and 6.
  auto mark = [&](const char* name, const char* sprite) {
    SceneObject& object = m_scene.CreateObject(name, &marksObject.GetNode());
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->SetSprite(m_sprites.Get(sprite));
    renderer->SetSortingOrder(30);
    object.SetActive(false);
    return renderer;
  };
  marks->SetSourceMark(mark("SourceMark", art::HINT_ARROW));
  marks->SetTargetMark(mark("TargetMark", art::HINT_ARROW_DOWN));
  marks->SetLevelView(m_levelView);
  m_aids->SetHintMarks(marks);
  m_hintMarks = marks;
  // The board was built before the marks existed, so its stored offset and width are applied now.
  FitHintMarks();
}

// Needs m_hintMarks to be set; BuildVariant checks that first, and BuildPlayerAids calls this just
// after setting it. The height follows from the width: a mark 0.8 wide is 1.0 high.
void GameScene::FitHintMarks() {
  m_hintMarks->SetClearance(m_hintMarkOffset);
  m_hintMarks->SetSize({m_hintMarkWidth, m_hintMarkWidth * 1.25F});
}

// One entry per theme, in the themes' order, each with a card of its own background.
void GameScene::BuildBackgroundsCollection() {
  SceneObject& object = m_scene.CreateObject("Backgrounds");
  m_backgrounds = object.AddComponent<BackgroundsCollectionController>();
  m_backgrounds->SetBackgroundsMenuTemplate(m_interface.backgroundsMenuTemplate);
  m_backgrounds->SetCanvas(m_interface.backgroundsCanvas);
  m_backgrounds->SetThemeController(m_themeController);
  m_backgrounds->SetMenuController(m_flow);
  for (const ThemeRef& theme : m_themeController->Themes()) {
    // Null themes are skipped, so entries are numbered without gaps: from a list of A, null, B the
    // collection gets A as entry 0 and B as entry 1.
    if (!theme) continue;
    m_backgrounds->BackgroundObjects().push_back(
        {art::MakeThemeThumbnail("card_" + theme->Name(), theme->background, theme->image), theme});
  }
}

void GameScene::BuildTheme(SceneObject& background, SceneObject& decoration) {
  // Played with when the theme files cannot be read: the first background and the dawn panel.
  const ThemeRef fallback =
      std::make_shared<ThemeObject>("Default", m_sprites.Get(art::BackgroundNames().front()), nullptr,
                                    m_sprites.Get(art::PANEL_DAWN), art::RoundedFont(), art::ScriptFont());
  // The fallback is complete in itself, with background, panel and fonts but a null decorative
  // picture, so code that reads a theme's image has to accept null.
  ThemeList themes = ThemeAssets::Load(m_sprites, fallback);
  SceneObject& object = m_scene.CreateObject("Themes");
  m_themeController = object.AddComponent<ThemeController>();
  m_themeController->SetDefaultTheme(themes.defaultTheme);
  m_themeController->Themes() = std::move(themes.themes);
  auto* images = object.AddComponent<BackgroundImageController>();
  // The renderers are found on the two objects passed in, so Build must have added them before
  // calling BuildTheme.
  images->SetBackground(background.GetComponent<SpriteRenderer>());
  images->SetThemeImage(decoration.GetComponent<SpriteRenderer>());
  images->SetThemeController(m_themeController);
}

// Maps a fixed name to a control's object, or null when the name is unknown or its dialog is not
// there. Names with a dialog's prefix are settled inside that prefix's branch, so a new dialog
// control belongs in its branch, before the closing return.
SceneObject* GameScene::ResolveAlias(const std::string& target) const {
  // Covers both a control that was not created and one already destroyed whose pointer is still
  // held, so the branches below need not test for either.
  auto objectOf = [](const Component* component) -> SceneObject* {
    return component != nullptr && component->IsAlive() ? &component->Object() : nullptr;
  };
  const GameInterface& ui = m_interface;
  // Asked first, so a developer tool's name wins over an equal name below.
  if (SceneObject* tool = m_tools.ResolveTarget(target)) return tool;
  if (target == "menu") return objectOf(ui.menuButton);
  if (target == "replay") return objectOf(ui.replayButton);
  if (target == "add") return objectOf(ui.addButton);
  if (target == "undo") return objectOf(ui.undoButton);
  if (target == "hint") return objectOf(ui.hintButton);
  if (target.starts_with("stuck.")) {
    const StuckController* stuck = m_flow->Stuck();
    if (stuck == nullptr) return nullptr;
    if (target == "stuck.undo") return objectOf(stuck->UndoButton());
    if (target == "stuck.restart") return objectOf(stuck->RestartButton());
    if (target == "stuck.add") return objectOf(stuck->AddButton());
    return nullptr;
  }
  if (target == "skip") return ui.skip != nullptr ? objectOf(ui.skip->Button()) : nullptr;
  if (target == "next") {
    const CongratulationsController* dialog = m_flow->Congratulations();
    return dialog != nullptr ? objectOf(dialog->NextButton()) : nullptr;
  }
  if (target.starts_with("menu.")) {
    const MenuController* menu = m_flow->Menu();
    if (menu == nullptr) return nullptr;
    if (target == "menu.close") return objectOf(menu->CloseButton());
    if (target == "menu.sound") return objectOf(menu->SoundToggle());
    if (target == "menu.vibration") return objectOf(menu->VibrationToggle());
    if (target == "menu.variant") return objectOf(menu->VariantToggle());
    if (target == "menu.symbols") return objectOf(menu->SymbolsToggle());
    if (target == "menu.reset") return objectOf(menu->ResetButton());
    if (target == "menu.background") return objectOf(menu->BackgroundButton());
    return nullptr;
  }
  if (target == "hint.close") {
    const SceneObject* hint = m_flow->Hint();
    // The shown hint may be a tap or pour hint, which has no ColorHintController; the name then
    // resolves to null.
    const auto* colorHint = hint != nullptr ? hint->GetComponent<ColorHintController>() : nullptr;
    return colorHint != nullptr ? objectOf(colorHint->CloseButton()) : nullptr;
  }
  if (target.starts_with("backgrounds.")) {
    const BackgroundsMenuView* menu = m_backgrounds->Menu();
    // An existing but hidden menu counts as closed, so its buttons cannot be reached by name.
    if (menu == nullptr || !menu->Object().ActiveInHierarchy()) return nullptr;
    if (target == "backgrounds.close") return objectOf(menu->CloseButton());
    const std::string_view prefix = "backgrounds.item:";
    if (!target.starts_with(prefix)) return nullptr;
    // The text after the prefix is the index: "backgrounds.item:2" leaves "2" and picks the third
    // item. Text that does not parse, or an index at or past the end, gives null.
    const std::optional<std::size_t> index = ParseTargetIndex(std::string_view(target).substr(prefix.size()));
    if (!index || *index >= menu->Items().size()) return nullptr;
    const BackgroundItemView* item = menu->Items()[*index].Get();
    return item != nullptr ? objectOf(item->Button()) : nullptr;
  }
  if (target.starts_with("confirm.")) {
    const ConfirmationController* confirmation = m_flow->Confirmation();
    if (confirmation == nullptr) return nullptr;
    if (target == "confirm.cancel") return objectOf(confirmation->CancelButton());
    if (target == "confirm.done") return objectOf(confirmation->DoneButton());
    return nullptr;
  }
  return nullptr;
}

// Tries tube names, then the aliases, then the host's own lookup. A name starting with "tube:" is
// settled here even when it fails, while an alias that gives null still goes on to GameHost.
SceneObject* GameScene::ResolveTarget(const std::string& target) {
  if (target.starts_with("tube:")) {
    // Drops the five characters of the prefix, so "tube:3" becomes index 3, the fourth tube
    // counting from zero.
    const std::optional<std::size_t> index = ParseTargetIndex(std::string_view(target).substr(5));
    const auto& views = m_levelView->Tubes();
    if (!index || *index >= views.size()) return nullptr;
    TubeViewBase* view = views[*index].Get();
    if (view == nullptr || !view->Button()) return nullptr;
    return &view->Button()->Object();
  }
  if (SceneObject* alias = ResolveAlias(target)) return alias;
  return GameHost::ResolveTarget(target);
}

std::optional<std::string> GameScene::DumpLevel() { return WriteLevelJson(m_modelController->Level()); }

std::optional<nlohmann::json> GameScene::DumpLayout(int width, int height) {
  // The namespace is needed because this method's own name hides the free function of the same
  // name.
  return vials::DumpLayout(m_scene, *m_levelView, m_fit, width, height);
}

std::optional<nlohmann::json> GameScene::DumpPour(int width, int height) {
  nlohmann::json pours = nlohmann::json::array();
  // The cast gives null for an animation of another type and for an empty handle. The caller then
  // gets an empty array rather than no value, the same as when nothing is being poured.
  const auto* pour = dynamic_cast<const TubeChangeAnimationLiquid*>(m_changeAnimation.Get());
  if (pour == nullptr) return pours;
  // Tenths of a pixel and of a degree.
  auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
  auto pixel = [&](const Vector3& world) {
    // A point that cannot be projected is reported as pixel 0, 0, so that position in the output
    // can also mean no result.
    const Vector2 p = WorldPointInPixels(m_scene, world, width, height).value_or(Vector2{});
    return std::pair{round(p.x), round(p.y)};
  };
  for (const TubeChangeAnimationLiquid::PourState& state : pour->Pours()) {
    // The lip is written with both coordinates; for the surface just the height on the screen is
    // kept, hence the second member below.
    const auto [lipX, lipY] = pixel(state.lip);
    pours.push_back({{"from", state.from},
                     {"to", state.to},
                     {"layers", state.layers},
                     {"tilt", round(state.tilt)},
                     {"lip", {lipX, lipY}},
                     {"surface", pixel(state.surface).second},
                     {"stream", state.stream}});
  }
  return pours;
}

std::optional<nlohmann::json> GameScene::DumpHint() {
  // Thousandths of a world unit are plenty to tell left from right, and read cleanly.
  auto point = [](const Node& node) {
    const Vector3 p = node.WorldPosition();
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    return nlohmann::json{{"x", round(p.x)}, {"y", round(p.y)}};
  };
  nlohmann::json tubes = nlohmann::json::array();
  for (const auto& view : m_levelView->Tubes()) {
    // Tubes without a view or a root are left out, so an entry's place in the array equals the
    // tube's index as long as none before it was skipped.
    if (const TubeViewBase* tube = view.Get(); tube != nullptr && tube->Root()) tubes.push_back(point(tube->Root()->GetNode()));
  }
  // Stays JSON null while no hint is shown, which lets a reader tell that case from a hint at the
  // origin.
  nlohmann::json hint = nullptr;
  if (const SceneObject* shown = m_flow->Hint()) {
    hint = point(shown->GetNode());
    hint["name"] = shown->Name();
    // the tube a tap or pour hint points at
    if (const int tube = m_flow->HintTube(); tube >= 0) hint["tube"] = tube;
  }
  // Reads the layer's own active flag, not that of its parents, and reports it apart from the
  // hint, since one can be present without the other.
  const bool layer = m_interface.hintsCanvas->Object().ActiveSelf();
  return nlohmann::json{{"hint", hint}, {"layerActive", layer}, {"tubes", tubes}};
}

}  // namespace vials
