/*
 * Assembles the playable board in code: the constructor registers the art, then Build creates the
 * scene objects and joins their components through setters. Tubes, balls and bursts are not placed
 * directly. They are handed over as templates, lambdas that make one object tree each time they
 * are called with a scene. The flow object closes the circuit, as it starts levels through the
 * level controller, hears the tube controller and answers the explosion controller's vibration
 * calls. ResolveTarget and DumpLevel work afterwards from the controller and view pointers that
 * Build stored.
 */
#include "app/balls_scene.h"

#include <charconv>

#include "app/art/art.h"
#include "app/board_flow.h"
#include "audio/audio_effects_controller.h"
#include "audio/background_music_controller.h"
#include "audio/sound_bank.h"
#include "core/tube_controller.h"
#include "generation/level_assets.h"
#include "generation/level_json.h"
#include "generation/model_controller.h"
#include "interaction/explosion_color_controller.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_explosion_controller.h"
#include "interaction/tube_select_animations.h"
#include "interaction/tube_selection_view.h"
#include "platform/audio.h"
#include "platform/input/capsule_collider.h"
#include "platform/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "presentation/button_view.h"
#include "presentation/layout_view.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_segment_views.h"
#include "presentation/tube_views.h"
#include "services/progress_observer.h"

namespace vials {

namespace {

using T = BallsTuning;

// Tubes per row by tube count: balanced rows (6 as 3 + 3, 10 as 5 + 5, 11 as 6 + 5, 12 as 6 + 6).
const std::vector<int> ITEM_ROW_COUNTS = {1, 1, 2, 3, 4, 5, 3, 4, 4, 5, 5, 6, 6, 7, 7};

Template<TubeSegmentViewBase> BallTemplate(const SpriteLibrary& sprites) {
  SpriteRef ball = sprites.Get(art::BALL);
  // Made once per call of this function, not once per ball: the lambda holds the shared pointer,
  // so all balls from one template are given the same material.
  auto material = std::make_shared<Material>();
  return [ball, material](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& object = scene.CreateObject("Ball");
    auto* view = object.AddComponent<TubeSegmentViewBall>();
    auto* mesh = object.AddComponent<MeshRenderer>();
    mesh->SetMesh(ball);
    mesh->SetDiameter(T::BALL_DIAMETER);
    mesh->SetSharedMaterial(material);
    mesh->SetSortingOrder(1);  // behind the glass's front
    view->SetRoot(&object);
    view->SetRenderer(mesh);
    return view;
  };
}

// Tube (view, height view)
//   Content (y: half a slot, so ball 0 sits on the glass's bottom)
//     GlassBase (y: below the first ball) > Glass (sprite, collider, button; fitted by the height view)
//     Top (the lift point; in the segments' frame, so lift heights compare with slot heights)
//     Segments
Template<TubeViewBase> TubeTemplate(const SpriteLibrary& sprites) {
  // Looked up now and captured by value, so the lambda keeps no reference to the library itself.
  SpriteRef glassSprite = sprites.Get(art::GLASS);
  Template<TubeSegmentViewBase> ball = BallTemplate(sprites);
  return [glassSprite, ball](Scene& scene) -> TubeViewBase* {
    SceneObject& root = scene.CreateObject("Tube");
    auto* view = root.AddComponent<TubeViewBalls>();
    auto* height = root.AddComponent<TubeHeightView>();
    SceneObject& content = scene.CreateObject("Content", &root.GetNode());
    // With a slot height of 1.0 this lifts the content by 0.5, which puts the centre of slot 0
    // half a unit above the tube's node.
    content.GetNode().SetLocalPosition({0, T::SEGMENT_HEIGHT * 0.5F, 0});
    SceneObject& glassBase = scene.CreateObject("GlassBase", &content.GetNode());
    // Relative to the tube's node this is 0.5 - 0.55 = -0.05. A ball of diameter 0.9 in slot 0
    // reaches down to 0.05, so 0.1 of glass shows beneath it.
    glassBase.GetNode().SetLocalPosition({0, -T::GLASS_BELOW_SLOT0, 0});
    SceneObject& glass = scene.CreateObject("Glass", &glassBase.GetNode());
    auto* sprite = glass.AddComponent<SpriteRenderer>();
    sprite->SetSprite(glassSprite);
    sprite->SetSize({T::GLASS_WIDTH, 1.0F});
    sprite->SetSortingOrder(2);
    auto* collider = glass.AddComponent<CapsuleCollider>();
    // Half the width, so the capsule is exactly as wide as the glass: 2 * 0.6 = 1.2.
    collider->SetRadius(T::GLASS_WIDTH * 0.5F);
    auto* button = glass.AddComponent<ButtonView>();
    SceneObject& top = scene.CreateObject("Top", &content.GetNode());
    SceneObject& segments = scene.CreateObject("Segments", &content.GetNode());

    // The height view gets the Glass node and not the tube's root, so fitting the glass leaves the
    // segments' frame unscaled.
    height->SetRoot(&glass.GetNode());
    height->SetRenderer(sprite);
    height->SetCollider(collider);
    height->SetTopPivot(&top.GetNode());
    height->SetAdditionalHeight(T::ADDITIONAL_HEIGHT);
    height->SetSpriteSizeScale(1.0F);

    view->SetRoot(&root);
    // The button shares its object with the collider, and ResolveTarget returns this same object
    // as the tube's tap target.
    view->SetButton(button);
    view->SetHeightView(height);
    view->SetSegmentsRoot(&segments.GetNode());
    // One ball template was made for the whole tube template, so the balls of all tubes built from
    // it share a material.
    view->SetSegmentTemplate(ball);
    view->SetTop(&top.GetNode());
    return view;
  };
}

// A spray of the tube's colour with a few white glints.
Template<ExplosionColorController> BurstTemplate(const SpriteLibrary& sprites) {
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
    // Two waves, 36 drops at once and 18 more after 0.08 seconds, 54 in total.
    drops->Bursts() = {{0.0F, 36}, {0.08F, 18}};
    // Only the spray is listed for colouring. The glints are left out on purpose of the effect:
    // they keep their own colour whatever the tube's is.
    colors->Particles().emplace_back(drops);

    SceneObject& glints = scene.CreateObject("Glints", &root.GetNode());
    auto* stars = glints.AddComponent<ParticleSystem>();
    stars->SetSprite(sparkle);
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
    // The ten glints start at 0.05 seconds, between the spray's two waves, and their sorting order
    // of 6 draws them over its 5.
    stars->Bursts() = {{0.05F, 10}};
    return colors;
  };
}

// Adds a further source on each call, so one object can carry several, each with its own name and
// loop flag.
AudioSource* AddSource(SceneObject& object, const std::string& name, bool loop) {
  auto* source = object.AddComponent<AudioSource>(name);
  source->SetLoop(loop);
  return source;
}

}  // namespace

// The order matters: Build reads clips from the sound bank and looks sprites up by name, so both
// the bank and the registered art must be there first.
BallsScene::BallsScene() : m_sounds(std::make_unique<SoundBank>()) {
  RegisterArt(m_sprites);
  Build();
}

// Defaulted here because the header only declares SoundBank, and destroying the unique_ptr needs
// the complete type.
BallsScene::~BallsScene() = default;

// Components are created before the setters that take them, so when adding one, place it above its
// first use.
void BallsScene::Build() {
  // Held in a local until the function returns, so everything below is created within a single
  // build scope.
  auto build = m_scene.Build();

  SceneObject& cameraObject = m_scene.CreateObject("Main Camera");
  cameraObject.GetNode().SetLocalPosition({0, 0, -10});
  // The orthographic size is half the visible height, so 10 shows 20 world units from top to
  // bottom.
  cameraObject.AddComponent<Camera>()->SetOrthographicSize(T::CAMERA_SIZE);

  SceneObject& background = m_scene.CreateObject("Background");
  background.GetNode().SetLocalPosition({0, 0, 50});
  auto* backgroundRenderer = background.AddComponent<SpriteRenderer>();
  backgroundRenderer->SetSprite(m_sprites.Get(art::BackgroundNames().front()));
  // Wide enough for any window shape the canvas allows; the picture is cropped, never stretched thin.
  backgroundRenderer->SetSize({T::CAMERA_SIZE * 2.0F * 9.0F / 16.0F * 1.4F, T::CAMERA_SIZE * 2.0F * 1.02F});

  // models and rules
  SceneObject& models = m_scene.CreateObject("Models");
  // Passes the factory function itself, not an observer made here.
  m_modelController = models.AddComponent<ModelController>(&ProgressObserver::Create);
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
  // Three sources on one object, since looping is set per source: only the pouring sound repeats,
  // while the other two play to their end.
  effects->SetAudioSource(AddSource(audio, "effects", false));
  effects->SetAudioSourceStoppable(AddSource(audio, "select", false));
  effects->SetAudioSourceLoop(AddSource(audio, "pouring", true));
  SceneObject& musicObject = m_scene.CreateObject("Music");
  auto* music = musicObject.AddComponent<BackgroundMusicController>();
  music->SetClips(m_sounds->MusicClips());
  music->SetAudioSource(AddSource(musicObject, "music", false));

  // the board
  SceneObject& level = m_scene.CreateObject("Level");
  SceneObject& tubes = m_scene.CreateObject("Tubes", &level.GetNode());
  SceneObject& centre = m_scene.CreateObject("Centre", &tubes.GetNode());
  centre.GetNode().SetLocalPosition({0, T::BOARD_CENTRE_Y, 0});
  m_levelController = level.AddComponent<LevelController>();
  m_levelView = level.AddComponent<LevelView>();
  auto* layout = level.AddComponent<LayoutView>();
  // The layout is given the Centre node and the level view its parent, Tubes. The board's vertical
  // offset therefore lives in Centre alone, and changing BOARD_CENTRE_Y moves no other node.
  layout->SetRoot(&centre.GetNode());
  layout->SetItemWidth(T::ITEM_WIDTH);
  layout->SetHorizontalSpaceMax(T::HORIZONTAL_SPACE_MAX);
  layout->SetVerticalSpacing(T::VERTICAL_SPACING);
  m_levelView->SetTubesRoot(&tubes.GetNode());
  m_levelView->SetTubeTemplate(TubeTemplate(m_sprites));
  m_levelView->SetLayoutView(layout);
  m_levelView->SetSegmentsHeight(T::SEGMENT_HEIGHT);
  m_levelView->SetItemRowCountMax(7);
  // The table covers 0 to 14 tubes and its largest entry equals the row maximum of 7 set above.
  // Thirteen tubes, for example, read 7 and stand as 7 + 6. Extend the table if levels may hold
  // more tubes.
  m_levelView->ItemRowCounts() = ITEM_ROW_COUNTS;
  m_levelController->SetModelController(m_modelController);
  m_levelController->SetLevelView(m_levelView);

  SceneObject& selectionObject = m_scene.CreateObject("Selection");
  m_selection = selectionObject.AddComponent<TubeSelectionView>();
  auto* selectAnimation = selectionObject.AddComponent<TubeSelectAnimationBall>();
  auto* changeAnimation = selectionObject.AddComponent<TubeChangeAnimationBall>();
  auto* explosion = selectionObject.AddComponent<TubeExplosionController>();
  selectAnimation->SetModelController(m_modelController);
  selectAnimation->SetAudioEffectsController(effects);
  changeAnimation->SetSelectAnimation(selectAnimation);
  // A second call of BallTemplate, so the balls of this animation get a material object separate
  // from the one used in the tubes.
  changeAnimation->SetSegmentTemplate(BallTemplate(m_sprites));
  changeAnimation->SetAudioEffectsController(effects);
  changeAnimation->SetHorizontalSpeed(9.0F);
  changeAnimation->SetVerticalSpeed(9.0F);
  explosion->SetExplosionTemplate(BurstTemplate(m_sprites));
  explosion->SetAudioEffectsController(effects);
  m_selection->SetLevel(m_levelView);
  m_selection->SetModelController(m_modelController);
  m_selection->SetTubeController(m_tubeController);
  m_selection->SetChangeAnimation(changeAnimation);
  m_selection->SetSelectAnimation(selectAnimation);
  m_selection->SetExplosionController(explosion);
  // The level view and the selection refer to each other, so this half of the link has to wait
  // until the selection exists.
  m_levelView->SetSelectionView(m_selection);

  // the interface: the level number over the board
  SceneObject& canvasObject = m_scene.CreateUiObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  SceneObject& labelObject = m_scene.CreateUiObject("LevelNumber", &canvasObject.GetNode());
  RectNode& labelRect = *labelObject.GetNode().AsRect();
  // Both anchors and the pivot sit at the top centre, so the position is measured from the
  // canvas's top edge and the size delta is the real size. The label spans 120 to 270 units below
  // that edge.
  labelRect.SetAnchorMin({0.5F, 1.0F});
  labelRect.SetAnchorMax({0.5F, 1.0F});
  labelRect.SetPivot({0.5F, 1.0F});
  labelRect.SetAnchoredPosition({0, -120});
  labelRect.SetSizeDelta({700, 150});
  auto* label = labelObject.AddComponent<Text>();
  label->SetFont(art::ScriptFont());
  label->SetFontSize(96);
  label->SetColor(Color::White());

  // the flow, until the game flow controller takes it over
  SceneObject& flowObject = m_scene.CreateObject("Flow");
  // The controllers are set after the component is added. BoardFlow's OnEnable subscribes only if
  // it already has the tube controller, so these setters must come before it is enabled.
  auto* flow = flowObject.AddComponent<BoardFlow>();
  flow->SetLevelController(m_levelController);
  flow->SetTubeController(m_tubeController);
  flow->SetLevelLabel(label);
  // Set down here because the flow, which implements the vibration callback, is created after the
  // explosion controller.
  explosion->SetVibrationController(flow);
}

// A target with the "tube:" prefix is settled here for good: a malformed or out-of-range index
// gives null and is not passed on to the base class.
SceneObject* BallsScene::ResolveTarget(const std::string& target) {
  if (target.starts_with("tube:")) {
    int index = -1;
    // Skips the five characters of "tube:".
    const char* begin = target.data() + 5;
    const char* end = target.data() + target.size();
    auto [ptr, error] = std::from_chars(begin, end, index);
    // from_chars reports an empty or overflowing number as an error and stops at the first
    // non-digit. Comparing ptr with end therefore rejects "tube:2x", and the sign check rejects
    // "tube:-1" before the cast to an unsigned index.
    if (error != std::errc() || ptr != end || index < 0) return nullptr;
    const auto& views = m_levelView->Tubes();
    if (static_cast<std::size_t>(index) >= views.size()) return nullptr;
    TubeViewBase* view = views[static_cast<std::size_t>(index)].Get();
    // The list may hold an empty reference or a view without a button, and both count as no
    // target.
    if (view == nullptr || !view->Button()) return nullptr;
    return &view->Button()->Object();
  }
  return GameHost::ResolveTarget(target);
}

// Writes the model's level and not the views, so animations in progress do not show in it.
std::optional<std::string> BallsScene::DumpLevel() { return WriteLevelJson(m_modelController->Level()); }

}  // namespace vials
