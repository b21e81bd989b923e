// The liquid board: level liquid layers filling the glass's inside (LiquidBody), a lighter band
// under the top surface, the pour with its pool of proxy pairs and streams, and the lift of the
// whole tube.
//
// Depths (smaller is nearer): the board's tubes at 0, a pour's stream at -0.2, its target proxy
// at -0.4 and its source proxy at -0.6, so a stream falls in front of the tubes it passes but
// behind the glass and liquid it pours into, and a flying source passes in front of everything.

#include <algorithm>

#include "art/art.h"
#include "art/art_paint.h"
#include "game/game_board.h"
#include "interaction/tube_change_animation_liquid.h"
#include "platform/input/capsule_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "presentation/button_view.h"
#include "presentation/liquid_body.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_segment_views.h"

namespace vials {

namespace {

using T = LiquidTuning;

// The glass sprite's measures in world units (see the glass drawing's shape).
constexpr float GLASS_WALL = static_cast<float>(1.5 * 0.032) * T::GLASS_WIDTH;  // its bottom's thickness
constexpr float INNER_WIDTH = static_cast<float>(art::GLASS_INNER_WIDTH - 0.01) * T::GLASS_WIDTH;
constexpr float SLOTS_BOTTOM = T::ADDITIONAL_HEIGHT * 0.5F;  // the mask's bottom, which the height view puts there
constexpr float SURFACE_HEIGHT = 0.11F;

constexpr float SOURCE_PROXY_DEPTH = -0.6F;
constexpr float TARGET_PROXY_DEPTH = -0.4F;
constexpr float STREAM_DEPTH = -0.2F;

// The glass's inside and rim, from the glass drawing's shape: its mouth where the body's walls
// begin under the rim, the rim a lip wider than the body.
constexpr double MOUTH_ABOVE_SLOTS = T::ADDITIONAL_HEIGHT - GLASS_WALL - art::GLASS_RIM_HEIGHT * 0.5 * T::GLASS_WIDTH;
constexpr double RIM_TOP_ABOVE_SLOTS = T::ADDITIONAL_HEIGHT - GLASS_WALL - 0.5 * 0.032 * T::GLASS_WIDTH;
constexpr double RIM_BOTTOM_ABOVE_SLOTS = RIM_TOP_ABOVE_SLOTS - art::GLASS_RIM_HEIGHT * T::GLASS_WIDTH;
constexpr double RIM_HALF_WIDTH = (0.5 - 0.035) * T::GLASS_WIDTH;

LiquidStyle TubeLiquidStyle() {
  LiquidStyle style;
  style.halfWidth = INNER_WIDTH * 0.5;
  style.radius = INNER_WIDTH * 0.5;
  style.mouthAboveSlots = MOUTH_ABOVE_SLOTS;
  style.rimHalfWidth = RIM_HALF_WIDTH;
  style.rimBottomAboveSlots = RIM_BOTTOM_ABOVE_SLOTS;
  style.rimTopAboveSlots = RIM_TOP_ABOVE_SLOTS;
  style.overlap = 0.02;
  style.band = SURFACE_HEIGHT * 0.7;
  style.shading = [](const Color& color) { return art::LiquidShading(color); };
  style.surface = [](const Color& color) { return art::Lighter(color, 0.45).WithAlpha(0.9F); };
  style.sortingOrder = 1;
  return style;
}

struct LiquidTubeOptions {
  float depth = 0.0F;          // local z of the tube's drawing
  bool tappable = true;        // a proxy takes no taps
  Ref<SegmentSymbols> symbols;  // the colour symbols on the layers
};

// One liquid layer: its pivot measures the liquid it holds (the pour moves it a slot down to
// drain the layer), and its tube's LiquidBody draws it. Its symbol rides in the middle of its
// liquid, clipped by the tube's mask.
Template<TubeSegmentViewBase> LayerTemplate(Ref<SpriteMask> mask, Ref<SegmentSymbols> symbols) {
  return [mask, symbols](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& root = scene.CreateObject("Layer");
    auto* view = root.AddComponent<TubeSegmentViewLiquid>();
    SceneObject& pivot = scene.CreateObject("Pivot", &root.GetNode());
    view->SetRoot(&root);
    view->SetPivot(&pivot.GetNode());
    SegmentSymbolRenderer* symbol = AddSegmentSymbol(scene, root.GetNode(), symbols, T::SYMBOL_SIZE, 1);
    symbol->SetMask(mask);
    view->SetSymbol(symbol);
    return view;
  };
}

// Tube (view, height view, liquid body) at the bottom of its cell, on the liquid's floor
//   Content (y: the slots' floor on the root; z: the depth)
//     Glass (height view root; collider, button) > GlassSprite (its inner bottom on the mask's)
//     Mask (clips the symbols; fitted to the slots by the height view)
//     Top (the point above the mouth)
//     Liquid (the glass's frame: the layers' polygons, the band and the glint)
//     Segments (at the mask's bottom, as Liquid) > the layers' pivots and symbols
Template<TubeViewBase> LiquidTubeTemplate(const SpriteLibrary& sprites, LiquidTubeOptions options) {
  SpriteRef glassSprite = sprites.Get(art::GLASS);
  return [glassSprite, options](Scene& scene) -> TubeViewBase* {
    SceneObject& root = scene.CreateObject("Tube");
    auto* view = root.AddComponent<TubeViewLiquid>();
    auto* height = root.AddComponent<TubeHeightViewLiquid>();
    SceneObject& content = scene.CreateObject("Content", &root.GetNode());
    // The slots start at the tube's root: a stream that ends at the root ends on the glass's
    // inner bottom, and the pour's heights count from the liquid's floor.
    content.GetNode().SetLocalPosition({0, -SLOTS_BOTTOM, options.depth});

    SceneObject& glass = scene.CreateObject("Glass", &content.GetNode());
    SceneObject& glassPicture = scene.CreateObject("GlassSprite", &glass.GetNode());
    glassPicture.GetNode().SetLocalPosition({0, SLOTS_BOTTOM - GLASS_WALL, 0});
    auto* sprite = glassPicture.AddComponent<SpriteRenderer>();
    sprite->SetSprite(glassSprite);
    sprite->SetSize({T::GLASS_WIDTH, 1.0F});
    sprite->SetSortingOrder(2);  // its sheen and highlights over the liquid
    auto* collider = glass.AddComponent<CapsuleCollider>();
    collider->SetRadius(T::GLASS_WIDTH * 0.5F);
    collider->SetCenter({0, SLOTS_BOTTOM - GLASS_WALL, 0});
    collider->SetEnabled(options.tappable);
    auto* button = glass.AddComponent<ButtonView>();

    SceneObject& maskObject = scene.CreateObject("Mask", &content.GetNode());
    maskObject.GetNode().SetLocalScale({INNER_WIDTH, 1.0F, 1.0F});
    auto* mask = maskObject.AddComponent<SpriteMask>();
    mask->SetBottomCornerRadius(INNER_WIDTH * 0.5F);

    SceneObject& top = scene.CreateObject("Top", &content.GetNode());
    SceneObject& liquid = scene.CreateObject("Liquid", &content.GetNode());
    liquid.GetNode().SetLocalPosition({0, SLOTS_BOTTOM, 0});
    SceneObject& segments = scene.CreateObject("Segments", &content.GetNode());
    segments.GetNode().SetLocalPosition({0, SLOTS_BOTTOM, 0});
    root.AddComponent<LiquidBody>()->Setup(view, &liquid.GetNode(), TubeLiquidStyle());

    height->SetRoot(&glass.GetNode());
    height->SetRenderer(sprite);
    height->SetCollider(collider);
    height->SetTopPivot(&top.GetNode());
    height->SetAdditionalHeight(T::ADDITIONAL_HEIGHT);
    height->SetSpriteSizeScale(1.0F);
    height->SetMask(&maskObject.GetNode());
    height->SetTapReachAbove(T::LIFT);

    view->SetRoot(&root);
    view->SetButton(button);
    view->SetHeightView(height);
    view->SetSegmentsRoot(&segments.GetNode());
    view->SetSegmentTemplate(LayerTemplate(mask, options.symbols));
    view->SetTop(&top.GetNode());
    return view;
  };
}

// A pair of proxies and its stream, all hidden until a pour takes them. Both proxies' liquid
// stays level (LiquidBody); the pour sets the stream's ends every frame, from the source's lip
// onto the target's surface.
Template<PourProxies> ProxiesTemplate(const SpriteLibrary& sprites, const Ref<SegmentSymbols>& symbols) {
  Template<TubeViewBase> source = LiquidTubeTemplate(
      sprites, {.depth = SOURCE_PROXY_DEPTH, .tappable = false, .symbols = symbols});
  Template<TubeViewBase> target =
      LiquidTubeTemplate(sprites, {.depth = TARGET_PROXY_DEPTH, .tappable = false, .symbols = symbols});
  return [source, target](Scene& scene) -> PourProxies* {
    SceneObject& root = scene.CreateObject("PourProxies");
    auto* pair = root.AddComponent<PourProxies>();
    auto* from = static_cast<TubeViewLiquid*>(scene.Instantiate(source, &root.GetNode()));
    auto* to = static_cast<TubeViewLiquid*>(scene.Instantiate(target, &root.GetNode()));
    from->Root()->SetName("SourceProxy");
    to->Root()->SetName("TargetProxy");

    // Just inside the rim: the top point stands half the extra height over the glass's top.
    SceneObject& lineRoot = scene.CreateObject("LineRoot", from->Top());
    lineRoot.GetNode().SetLocalPosition({0, -(T::ADDITIONAL_HEIGHT * 0.5F + GLASS_WALL + 0.04F), 0});

    SceneObject& streamObject = scene.CreateObject("Stream", &root.GetNode());
    streamObject.GetNode().SetLocalPosition({0, 0, STREAM_DEPTH});
    auto* line = streamObject.AddComponent<LineRenderer>();
    line->SetWidth(T::STREAM_WIDTH);
    line->SetEnabled(false);

    from->Root()->SetActive(false);
    to->Root()->SetActive(false);
    pair->from = from;
    pair->to = to;
    pair->lineRoot = &lineRoot.GetNode();
    pair->lineRenderer = line;
    return pair;
  };
}

}  // namespace

BoardVariant BuildLiquidBoard(const BoardContext& context) {
  SceneObject& object = context.variantObject;
  auto* selectAnimation = object.AddComponent<TubeSelectAnimationLiquid>();
  selectAnimation->SetAudioEffectsController(context.effects);
  selectAnimation->SetOffset({0.0F, T::LIFT, 0.0F});
  selectAnimation->SetSpeed(T::LIFT_SPEED);

  auto* pour = object.AddComponent<TubeChangeAnimationLiquid>();
  pour->SetAudioEffectsController(context.effects);
  pour->SetModelController(context.modelController);
  pour->SetLayoutView(context.layout);
  pour->SetLevelView(context.levelView);
  pour->SetSelectAnimation(selectAnimation);
  pour->SetSpeed(T::POUR_SPEED);
  pour->SetCarrySeconds(T::CARRY_MIN_SECONDS, T::CARRY_MAX_SECONDS);
  pour->SetStreamSeconds(T::STREAM_LEAD_SECONDS, T::STREAM_LAYER_SECONDS);
  pour->SetSpeedRotation(T::POUR_ROTATION_SPEED);
  const Template<PourProxies> proxies = ProxiesTemplate(context.sprites, context.symbols);
  // The editor's pair; the pool clones more when pours overlap.
  PourProxies* first = context.scene.Instantiate(proxies, &object.GetNode());
  pour->SetFrom(first->from);
  pour->SetTo(first->to);
  pour->SetLineRoot(first->lineRoot);
  pour->SetLineRenderer(first->lineRenderer);
  pour->SetProxiesTemplate(proxies);

  BoardVariant variant =
      MakeBoardVariant<T>(LiquidTubeTemplate(context.sprites, {.symbols = context.symbols}), selectAnimation, pour);
  variant.wholeRuns = true;
  return variant;
}

}  // namespace vials
