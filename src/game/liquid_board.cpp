// The liquid board: liquid layers clipped by the glass's mask, a lighter surface line on the top
// layer, the pour with its pool of proxy pairs and streams, and the lift of the whole tube.
//
// Depths (smaller is nearer): the board's tubes at 0, a pour's stream at -0.2, its target proxy
// at -0.4 and its source proxy at -0.6, so a stream falls in front of the tubes it passes but
// behind the glass and liquid it pours into, and a flying source passes in front of everything.

#include <algorithm>

#include "art/art.h"
#include "art/art_paint.h"
#include "game/game_board.h"
#include "interaction/liquid_effects.h"
#include "interaction/tube_change_animation_liquid.h"
#include "platform/input/capsule_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "presentation/button_view.h"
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
// A layer's picture, in slots: a hair taller than its slot, so two layers never leave a gap.
constexpr float LAYER_HEIGHT = 1.02F;

constexpr float SOURCE_PROXY_DEPTH = -0.6F;
constexpr float TARGET_PROXY_DEPTH = -0.4F;
constexpr float STREAM_DEPTH = -0.2F;

// The lighter line along the top of a tube's liquid, following the highest layer as it drains
// or rises; hidden in an empty tube.
class LiquidSurface : public Component {
 public:
  void Setup(Ref<TubeViewBase> view, Ref<SceneObject> surface, Ref<SpriteRenderer> renderer) {
    m_view = std::move(view);
    m_surface = std::move(surface);
    m_renderer = std::move(renderer);
  }

 protected:
  void LateUpdate() override {
    const TubeViewBase* view = m_view.Get();
    SceneObject* surface = m_surface.Get();
    SpriteRenderer* renderer = m_renderer.Get();
    if (view == nullptr || surface == nullptr || renderer == nullptr) return;
    float top = 0.0F;
    const TubeSegmentViewLiquid* highest = nullptr;
    for (const Ref<TubeSegmentViewBase>& segment : view->Segments()) {
      const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(segment.Get());
      const SceneObject* root = layer != nullptr ? layer->Root().Get() : nullptr;
      if (root == nullptr || !root->ActiveSelf()) continue;
      const float pivot = layer->Pivot() ? layer->Pivot()->LocalPosition().y : 0.0F;
      const float edge = root->GetNode().LocalPosition().y + view->SegmentHeight() * (pivot + 1.0F);
      if (highest == nullptr || edge > top) {
        top = edge;
        highest = layer;
      }
    }
    const bool shown = highest != nullptr && highest->Renderer();
    if (surface->ActiveSelf() != shown) surface->SetActive(shown);
    if (!shown) return;
    const Vector3 place{0.0F, top - SURFACE_HEIGHT * 0.5F, 0.0F};
    if (!(surface->GetNode().LocalPosition() == place)) surface->GetNode().SetLocalPosition(place);
    const Color color = art::Lighter(highest->Renderer()->Color(), 0.45).WithAlpha(0.9F);
    if (!ColorsIdentical(renderer->Color(), color)) renderer->SetColor(color);
  }

 private:
  Ref<TubeViewBase> m_view;
  Ref<SceneObject> m_surface;
  Ref<SpriteRenderer> m_renderer;
};

struct LiquidTubeOptions {
  float depth = 0.0F;          // local z of the tube's drawing
  bool wideLayers = false;     // layers that still fill the glass when the liquid is levelled
  bool tappable = true;        // a proxy takes no taps
  Ref<SegmentSymbols> symbols;  // the colour symbols on the layers
};

// Lets a tilting tube's liquid lean as a body, the way `Tube` turns its `lean` node: every
// layer turns about the middle of its top edge, and the surface line with the top one. So the
// layers' edges stay parallel, each layer stays centred in the glass and fills it from wall to
// wall, and the column never slides sideways out of the glass as it would if it turned whole.
class LiquidLean : public Component {
 public:
  void Setup(Ref<TubeViewBase> view, Ref<Node> lean, Ref<Node> surface) {
    m_view = std::move(view);
    m_lean = std::move(lean);
    m_surface = std::move(surface);
  }

 protected:
  // A proxy taken for a new pour starts level, whatever the last pour left.
  void OnEnable() override {
    if (Node* lean = m_lean.Get()) lean->SetLocalRotation(Quaternion::Identity());
  }

  void LateUpdate() override {
    const TubeViewBase* view = m_view.Get();
    const Node* lean = m_lean.Get();
    if (view == nullptr || lean == nullptr) return;
    const Quaternion turn = lean->LocalRotation();
    auto apply = [&turn](Node* node) {
      if (node != nullptr && !(node->LocalRotation() == turn)) node->SetLocalRotation(turn);
    };
    bool lowest = true;
    for (const Ref<TubeSegmentViewBase>& segment : view->Segments()) {
      auto* layer = dynamic_cast<TubeSegmentViewLiquid*>(segment.Get());
      SceneObject* root = layer != nullptr ? layer->Root().Get() : nullptr;
      if (root == nullptr) continue;
      apply(root->GetNode().Find("Lean"));
      // The lowest layer reaches half a slot further down, so that it fills the rounded bottom
      // however it leans; the others need not: the layer below covers their lower edge.
      if (SpriteRenderer* renderer = layer->Renderer().Get()) {
        const float below = lowest ? 0.5F : 0.0F;
        const Vector2 size{renderer->Size().x, LAYER_HEIGHT + below};
        if (!(renderer->Size() == size)) {
          renderer->SetSize(size);
          renderer->SetPivot({0.5F, below / size.y});
        }
      }
      lowest = false;
    }
    apply(m_surface.Get());
  }

 private:
  Ref<TubeViewBase> m_view;
  Ref<Node> m_lean;
  Ref<Node> m_surface;
};

// One liquid layer, clipped by its tube's mask. One unit of pivot travel moves it by a whole
// slot: the scale node below the root is one slot tall.
// The layer's symbol rides on its pivot, in the middle of the glass, so it sinks and rises with
// the liquid and the mask clips it with the layer.
Template<TubeSegmentViewBase> LayerTemplate(const SpriteLibrary& sprites, Ref<SpriteMask> mask, bool wide,
                                            Ref<SegmentSymbols> symbols) {
  SpriteRef sprite = sprites.Get(wide ? art::LIQUID_WIDE : art::LIQUID);
  const float width = INNER_WIDTH * (wide ? static_cast<float>(art::LIQUID_WIDE_FACTOR) : 1.0F);
  return [sprite, mask, width, symbols](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& root = scene.CreateObject("Layer");
    auto* view = root.AddComponent<TubeSegmentViewLiquid>();
    // The layer leans about the middle of its top edge (see LiquidLean).
    SceneObject& lean = scene.CreateObject("Lean", &root.GetNode());
    lean.GetNode().SetLocalPosition({0.0F, T::SEGMENT_HEIGHT, 0.0F});
    SceneObject& scale = scene.CreateObject("Slot", &lean.GetNode());
    scale.GetNode().SetLocalPosition({0.0F, -T::SEGMENT_HEIGHT, 0.0F});
    scale.GetNode().SetLocalScale({1.0F, T::SEGMENT_HEIGHT, 1.0F});
    SceneObject& pivot = scene.CreateObject("Pivot", &scale.GetNode());
    auto* renderer = pivot.AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSize({width, LAYER_HEIGHT});
    renderer->SetPivot({0.5F, 0.0F});
    renderer->SetSortingOrder(1);
    renderer->SetMask(mask);
    view->SetRoot(&root);
    view->SetRenderer(renderer);
    view->SetPivot(&pivot.GetNode());
    SceneObject& middle = scene.CreateObject("Middle", &pivot.GetNode());
    // Half a slot up, and square again under the slot's scale.
    middle.GetNode().SetLocalPosition({0.0F, 0.5F, 0.0F});
    middle.GetNode().SetLocalScale({1.0F, 1.0F / T::SEGMENT_HEIGHT, 1.0F});
    SegmentSymbolRenderer* symbol = AddSegmentSymbol(scene, middle.GetNode(), symbols, T::SYMBOL_SIZE, 1);
    symbol->SetMask(mask);
    view->SetSymbol(symbol);
    return view;
  };
}

// Tube (view, height view, surface) at the bottom of its cell, on the liquid's floor
//   Content (y: the slots' floor on the root; z: the depth)
//     Glass (height view root; collider, button) > GlassSprite (its inner bottom on the mask's)
//     Mask (clips the layers; fitted to the slots by the height view)
//     Top (the point above the mouth)
//     Segments (at the mask's bottom) > Surface (the top layer's line) > Glint
Template<TubeViewBase> LiquidTubeTemplate(const SpriteLibrary& sprites, LiquidTubeOptions options) {
  const SpriteLibrary* library = &sprites;
  SpriteRef glassSprite = sprites.Get(art::GLASS);
  SpriteRef soft = sprites.Get(art::PARTICLE);
  return [library, glassSprite, soft, options](Scene& scene) -> TubeViewBase* {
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
    SceneObject& segments = scene.CreateObject("Segments", &content.GetNode());
    segments.GetNode().SetLocalPosition({0, SLOTS_BOTTOM, 0});

    SceneObject& surface = scene.CreateObject("Surface", &segments.GetNode());
    auto* surfaceRenderer = surface.AddComponent<SpriteRenderer>();
    surfaceRenderer->SetSprite(soft);
    const float surfaceWidth = INNER_WIDTH * (options.wideLayers ? 1.5F : 1.15F);
    surfaceRenderer->SetSize({surfaceWidth, SURFACE_HEIGHT});
    surfaceRenderer->SetSortingOrder(1);
    surfaceRenderer->SetMask(mask);
    // A glint on the surface, off its middle: a turning surface carries it across.
    SceneObject& glint = scene.CreateObject("Glint", &surface.GetNode());
    SceneObject& spot = scene.CreateObject("Spot", &glint.GetNode());
    spot.GetNode().SetLocalPosition({-INNER_WIDTH * 0.22F, 0.0F, 0.0F});
    auto* spotRenderer = spot.AddComponent<SpriteRenderer>();
    spotRenderer->SetSprite(soft);
    spotRenderer->SetSize({INNER_WIDTH * 0.3F, SURFACE_HEIGHT * 0.7F});
    spotRenderer->SetColor(Color::White().WithAlpha(0.8F));
    spotRenderer->SetSortingOrder(1);
    spotRenderer->SetMask(mask);
    surface.SetActive(false);
    root.AddComponent<LiquidSurface>()->Setup(view, &surface, surfaceRenderer);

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
    view->SetSegmentTemplate(LayerTemplate(*library, mask, options.wideLayers, options.symbols));
    view->SetTop(&top.GetNode());
    return view;
  };
}

// A pair of proxies and its stream, all hidden until a pour takes them. The source proxy's
// liquid keeps near level while it tilts (Tube).
Template<PourProxies> ProxiesTemplate(const SpriteLibrary& sprites, const Ref<SegmentSymbols>& symbols) {
  Template<TubeViewBase> source = LiquidTubeTemplate(
      sprites, {.depth = SOURCE_PROXY_DEPTH, .wideLayers = true, .tappable = false, .symbols = symbols});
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

    SceneObject& level = from->Object();
    SceneObject& lean = scene.CreateObject("LiquidLean", &level.GetNode());
    auto* levelling = level.AddComponent<Tube>();
    levelling->SetLiquid(&lean.GetNode());
    if (Node* glint = from->SegmentsRoot()->Find("Surface/Glint")) levelling->SetLiquidMesh(glint);
    level.AddComponent<LiquidLean>()->Setup(from, &lean.GetNode(), from->SegmentsRoot()->Find("Surface"));

    SceneObject& streamObject = scene.CreateObject("Stream", &root.GetNode());
    streamObject.GetNode().SetLocalPosition({0, 0, STREAM_DEPTH});
    // The pour sets both ends every frame: from the lip down into the target.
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
  pour->SetSettleSeconds(T::SETTLE_SECONDS);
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
