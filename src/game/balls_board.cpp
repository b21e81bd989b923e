// The balls board: ball segments, a tube template with the lift point in the slots' frame, the
// ball flight and the lift of the top ball.

#include "art/art.h"
#include "game/game_board.h"
#include "interaction/tube_change_animation_ball.h"
#include "platform/input/capsule_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "presentation/button_view.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_segment_views.h"

namespace vials {

namespace {

using T = BallsTuning;

// The sprite is looked up and the material made here, once, and the returned lambda keeps both by
// value. Balls built from one template therefore share a single material, while a second call of
// this function makes a material of its own.
Template<TubeSegmentViewBase> BallTemplate(const SpriteLibrary& sprites, Ref<SegmentSymbols> symbols) {
  SpriteRef ball = sprites.Get(art::BALL);
  auto material = std::make_shared<Material>();
  return [ball, material, symbols](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& object = scene.CreateObject("Ball");
    auto* view = object.AddComponent<TubeSegmentViewBall>();
    auto* mesh = object.AddComponent<MeshRenderer>();
    mesh->SetMesh(ball);
    mesh->SetDiameter(T::BALL_DIAMETER);
    mesh->SetSharedMaterial(material);
    mesh->SetSortingOrder(1);  // behind the glass's front
    view->SetRoot(&object);
    view->SetRenderer(mesh);
    view->SetSymbol(AddSegmentSymbol(scene, object.GetNode(), symbols, T::SYMBOL_SIZE, 1));
    return view;
  };
}

// Tube (view, height view)
//   Content (y: half a slot, so ball 0 sits on the glass's bottom)
//     GlassBase (y: below the first ball) > Glass (sprite, collider, button; fitted by the height view)
//     Top (the lift point; in the segments' frame, so lift heights compare with slot heights)
//     Segments
Template<TubeViewBase> TubeTemplate(const SpriteLibrary& sprites, Ref<SegmentSymbols> symbols) {
  // Sprite and ball template are resolved before the lambda, which captures copies; it holds no
  // reference to `sprites`, so a tube can be built long after this call has returned.
  SpriteRef glassSprite = sprites.Get(art::GLASS);
  Template<TubeSegmentViewBase> ball = BallTemplate(sprites, std::move(symbols));
  return [glassSprite, ball](Scene& scene) -> TubeViewBase* {
    SceneObject& root = scene.CreateObject("Tube");
    auto* view = root.AddComponent<TubeViewBalls>();
    auto* height = root.AddComponent<TubeHeightView>();
    SceneObject& content = scene.CreateObject("Content", &root.GetNode());
    content.GetNode().SetLocalPosition({0, T::SEGMENT_HEIGHT * 0.5F, 0});
    SceneObject& glassBase = scene.CreateObject("GlassBase", &content.GetNode());
    // Relative to Content, so in the tube's own frame the base ends up at SEGMENT_HEIGHT / 2 -
    // GLASS_BELOW_SLOT0.
    glassBase.GetNode().SetLocalPosition({0, -T::GLASS_BELOW_SLOT0, 0});
    SceneObject& glass = scene.CreateObject("Glass", &glassBase.GetNode());
    auto* sprite = glass.AddComponent<SpriteRenderer>();
    sprite->SetSprite(glassSprite);
    // Only the width is final here; the height of 1 is a starting value until the height view,
    // which is handed this renderer below, fits the glass.
    sprite->SetSize({T::GLASS_WIDTH, 1.0F});
    sprite->SetSortingOrder(2);
    auto* collider = glass.AddComponent<CapsuleCollider>();
    // Half the sprite's width, so the tap area is as wide as the glass that is drawn.
    collider->SetRadius(T::GLASS_WIDTH * 0.5F);
    auto* button = glass.AddComponent<ButtonView>();
    SceneObject& top = scene.CreateObject("Top", &content.GetNode());
    SceneObject& segments = scene.CreateObject("Segments", &content.GetNode());

    height->SetRoot(&glass.GetNode());
    height->SetRenderer(sprite);
    height->SetCollider(collider);
    // The tube view gets this same node through SetTop below, so both views work with one lift
    // point; giving them different nodes would part the fitted height from the lift.
    height->SetTopPivot(&top.GetNode());
    height->SetAdditionalHeight(T::ADDITIONAL_HEIGHT);
    height->SetSpriteSizeScale(1.0F);
    height->SetTapReachAbove(T::TAP_REACH_ABOVE);

    view->SetRoot(&root);
    view->SetButton(button);
    view->SetHeightView(height);
    view->SetSegmentsRoot(&segments.GetNode());
    // Each tube receives the template captured above, so the balls of all tubes built from it
    // share one material.
    view->SetSegmentTemplate(ball);
    view->SetTop(&top.GetNode());
    return view;
  };
}

}  // namespace

// Puts both animations on the variant's object, wires them to the context's controllers and hands
// them, with the tube template, to MakeBoardVariant. The select animation is created first because
// the change animation takes a pointer to it.
BoardVariant BuildBallsBoard(const BoardContext& context) {
  SceneObject& object = context.variantObject;
  auto* selectAnimation = object.AddComponent<TubeSelectAnimationBall>();
  auto* changeAnimation = object.AddComponent<TubeChangeAnimationBall>();
  selectAnimation->SetModelController(context.modelController);
  selectAnimation->SetAudioEffectsController(context.effects);
  changeAnimation->SetSelectAnimation(selectAnimation);
  // A separate template from the one inside the tubes: same sprite, symbols and size, but its own
  // material.
  changeAnimation->SetSegmentTemplate(BallTemplate(context.sprites, context.symbols));
  changeAnimation->SetAudioEffectsController(context.effects);
  selectAnimation->SetVerticalSpeed(T::LIFT_SPEED);
  changeAnimation->SetHorizontalSpeed(T::FLIGHT_SPEED);
  // Same value as the horizontal speed, so a ball in flight has one pace for both directions; the
  // lift on selection is tuned apart through LIFT_SPEED.
  changeAnimation->SetVerticalSpeed(T::FLIGHT_SPEED);
  changeAnimation->SetDropEasing(MoveEasing::EaseIn);
  changeAnimation->SetLevelView(context.levelView);
  changeAnimation->SetBallRadius(T::BALL_DIAMETER * 0.5F);
  changeAnimation->SetMaxFlightSeconds(T::MAX_FLIGHT_SECONDS);
  return MakeBoardVariant<T>(TubeTemplate(context.sprites, context.symbols), selectAnimation, changeAnimation);
}

}  // namespace vials
