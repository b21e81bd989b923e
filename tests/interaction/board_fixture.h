/*
 * Assembles a board of tubes in a scene of its own and drives it frame by frame, so that a test
 * can play moves and read the outcome as text. The templates are factories that a scene runs
 * whenever it needs another tube, segment, burst or pair of proxies. The Board constructor wires
 * them to the real controllers for one variant. A test then calls Show to install a level, Tap to
 * click tubes, and Frames or Settle to let the animations run. Shown and ModelOf turn the view and
 * the model back into the letters the level was written in, so both can be compared with plain
 * strings.
 */
#pragma once
// Test scenes of the board, built in code: tube templates of both variants (root, glass sprite
// with a placeholder drawing, height view, capsule collider, top pivot, segments root, tap
// button), the segment templates, a burst template, and a Board that wires the level view,
// layout, selection and ball animations the way a scene does. Levels are written as strings of
// colour letters, one per tube, bottom first: MakeLevel(4, 2, {"rrg", "g", ""}).

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_model.h"
#include "core/tube_controller.h"
#include "generation/model_controller.h"
#include "interaction/explosion_color_controller.h"
#include "interaction/sound_effects.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_change_animation_liquid.h"
#include "interaction/tube_explosion_controller.h"
#include "interaction/tube_filled_feedback.h"
#include "interaction/tube_select_animations.h"
#include "interaction/tube_selection_view.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/capsule_collider.h"
#include "platform/services/preferences.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "presentation/button_view.h"
#include "presentation/layout_view.h"
#include "presentation/level_controller.h"
#include "presentation/level_view.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_views.h"

namespace vials::testing {

// [SECTION] colours

inline Color LetterColor(char letter) {
  // Each letter here must also stand in the list ColorLetter walks. An unknown letter throws, so a
  // typo in a level string stops the test instead of producing an odd colour.
  switch (letter) {
    case 'r': return {1, 0, 0};
    case 'g': return {0, 1, 0};
    case 'b': return {0, 0, 1};
    case 'y': return {1, 1, 0};
    case 'p': return {1, 0, 1};
    case 'c': return {0, 1, 1};
    case 'o': return {1, 0.5F, 0};
    case 'w': return {1, 1, 1};
    case 'k': return {0.2F, 0.2F, 0.2F};
    default: throw std::invalid_argument(std::string("no colour letter ") + letter);
  }
}

// The letter of a colour, '?' for any other.
inline char ColorLetter(const Color& color) {
  // The first match wins, so two letters must not share a colour. A letter listed here but absent
  // from LetterColor would throw on the way to any later match; one left out would read back as
  // '?'.
  for (char letter : std::string("rgbypcowk")) {
    if (ColorsIdentical(LetterColor(letter), color)) return letter;
  }
  return '?';
}

// The capacity goes to the level and to each tube alike. MakeLevel(4, 2, {"rg", ""}) gives tube 0
// red at index 0 and green at index 1, and tube 1 no segments; an empty string still makes a tube,
// so indexes follow the list.
inline LevelModel MakeLevel(int capacity, int target, const std::vector<std::string>& tubes) {
  LevelModel level;
  level.SetTubeSegmentsCount(capacity);
  level.SetTargetTubes(target);
  for (const std::string& letters : tubes) {
    TubeModel tube;
    tube.SetSegmentTargetCount(capacity);
    for (char letter : letters) tube.Segments().emplace_back(LetterColor(letter));
    level.Tubes().push_back(std::move(tube));
  }
  return level;
}

// Reverses MakeLevel for one tube: a tube built from "rg" reads "rg" again, and an empty one gives
// an empty string.
inline std::string Letters(const TubeModel& tube) {
  std::string letters;
  for (const TubeSegmentModel& segment : tube.Segments()) letters += ColorLetter(segment.Color());
  return letters;
}

// [SECTION] templates

inline SpriteRef PlaceholderSprite(const std::string& name) {
  // The drawing callback paints nothing, which is enough because the checks read renderer colours
  // and node positions, not pixels.
  return Sprite::Vector(name, 100, 100, [](cairo_t*, double, double, const Color&) {});
}

// The two kinds of segment keep their colour in different renderers, so the concrete type decides
// which one is asked. A segment without a renderer, or of another type, gives Color::Clear()
// rather than a null dereference.
inline Color SegmentColor(const TubeSegmentViewBase& segment) {
  if (const auto* ball = dynamic_cast<const TubeSegmentViewBall*>(&segment)) {
    return ball->Renderer() ? ball->Renderer()->DrawnColor() : Color::Clear();
  }
  if (const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(&segment)) {
    return layer->Renderer() ? layer->Renderer()->Color() : Color::Clear();
  }
  return Color::Clear();
}

// The ball object is its own root, so moving or hiding the root takes the mesh with it.
inline Template<TubeSegmentViewBase> BallTemplate() {
  return [](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& ball = scene.CreateObject("Ball");
    auto* view = ball.AddComponent<TubeSegmentViewBall>();
    auto* mesh = ball.AddComponent<MeshRenderer>();
    mesh->SetMesh(PlaceholderSprite("ball"));
    view->SetRoot(&ball);
    view->SetRenderer(mesh);
    return view;
  };
}

// Unlike the ball, a layer has its sprite on a child pivot, so the view can transform the drawing
// separately from the layer's root.
inline Template<TubeSegmentViewBase> LiquidSegmentTemplate() {
  return [](Scene& scene) -> TubeSegmentViewBase* {
    SceneObject& layer = scene.CreateObject("Layer");
    SceneObject& pivot = scene.CreateObject("Pivot", &layer.GetNode());
    auto* view = layer.AddComponent<TubeSegmentViewLiquid>();
    auto* sprite = pivot.AddComponent<SpriteRenderer>();
    sprite->SetSprite(PlaceholderSprite("layer"));
    view->SetRoot(&layer);
    view->SetRenderer(sprite);
    view->SetPivot(&pivot.GetNode());
    return view;
  };
}

// Board hands its variant on to TubeTemplate, which keeps the tubes and the animations that work
// on them in the same family.
enum class Variant { Balls, Liquid };

// The variant comes first so that callers can write TubeTemplate({Variant::Liquid}) and keep the
// other defaults; reordering the fields would break those calls.
struct TubeTemplateOptions {
  Variant variant = Variant::Balls;
  float additionalHeight = 0.5F;
  float spriteSizeScale = 1.0F;
};

// Tube (view, height view) > Glass (sprite, collider, button) | Mask (liquid) | Top | Segments.
// The top pivot and the segments root share the tube root as parent, as the ball lift expects.
inline Template<TubeViewBase> TubeTemplate(TubeTemplateOptions options = {}) {
  // The options are captured by value because the template is kept and run after this function has
  // returned; a reference would dangle.
  return [options](Scene& scene) -> TubeViewBase* {
    SceneObject& root = scene.CreateObject("Tube");
    TubeViewBase* view = nullptr;
    TubeHeightView* height = nullptr;
    if (options.variant == Variant::Balls) {
      view = root.AddComponent<TubeViewBalls>();
      height = root.AddComponent<TubeHeightView>();
    } else {
      view = root.AddComponent<TubeViewLiquid>();
      height = root.AddComponent<TubeHeightViewLiquid>();
    }
    SceneObject& glass = scene.CreateObject("Glass", &root.GetNode());
    auto* sprite = glass.AddComponent<SpriteRenderer>();
    sprite->SetSprite(PlaceholderSprite("glass"));
    sprite->SetSize({1.2F, 1.0F});
    auto* collider = glass.AddComponent<CapsuleCollider>();
    auto* button = glass.AddComponent<ButtonView>();
    // The cast below holds because the same variant made the height view a TubeHeightViewLiquid
    // above. Both tests have to change together.
    if (options.variant == Variant::Liquid) {
      SceneObject& mask = scene.CreateObject("Mask", &root.GetNode());
      mask.AddComponent<SpriteMask>();
      static_cast<TubeHeightViewLiquid*>(height)->SetMask(&mask.GetNode());
    }
    SceneObject& top = scene.CreateObject("Top", &root.GetNode());
    SceneObject& segments = scene.CreateObject("Segments", &root.GetNode());

    // The height view's root is the glass alone. Top and Segments are siblings of Glass, so
    // scaling or moving the glass does not carry them along.
    height->SetRoot(&glass.GetNode());
    height->SetRenderer(sprite);
    height->SetCollider(collider);
    height->SetTopPivot(&top.GetNode());
    height->SetAdditionalHeight(options.additionalHeight);
    height->SetSpriteSizeScale(options.spriteSizeScale);

    view->SetRoot(&root);
    view->SetButton(button);
    view->SetHeightView(height);
    view->SetSegmentsRoot(&segments.GetNode());
    view->SetSegmentTemplate(options.variant == Variant::Balls ? BallTemplate() : LiquidSegmentTemplate());
    // This is the same node the height view received as its top pivot, so wherever that pivot is
    // placed is where Top() reports the tube's top.
    view->SetTop(&top.GetNode());
    return view;
  };
}

// The count is captured by value and sets how many child particle systems the controller lists;
// zero leaves the list empty.
inline Template<ExplosionColorController> BurstTemplate(int particleSystems = 2) {
  return [particleSystems](Scene& scene) -> ExplosionColorController* {
    SceneObject& root = scene.CreateObject("Burst");
    auto* colors = root.AddComponent<ExplosionColorController>();
    for (int i = 0; i < particleSystems; ++i) {
      SceneObject& part = scene.CreateObject("Particles", &root.GetNode());
      colors->Particles().emplace_back(part.AddComponent<ParticleSystem>());
    }
    return colors;
  };
}

// A pour's pair of proxies (liquid tube views like the board's) and its stream, hidden.
inline Template<PourProxies> ProxiesTemplate() {
  return [](Scene& scene) -> PourProxies* {
    SceneObject& root = scene.CreateObject("PourProxies");
    auto* pair = root.AddComponent<PourProxies>();
    // TubeTemplate returns the base type. The downcast relies on the liquid variant being asked
    // for here, which creates a TubeViewLiquid.
    auto* from = static_cast<TubeViewLiquid*>(scene.Instantiate(TubeTemplate({Variant::Liquid}), &root.GetNode()));
    auto* to = static_cast<TubeViewLiquid*>(scene.Instantiate(TubeTemplate({Variant::Liquid}), &root.GetNode()));
    // LineRoot hangs from the source tube's top and so follows that tube when it is moved or
    // tilted. The stream hangs from the pair's root and does not.
    SceneObject& lineRoot = scene.CreateObject("LineRoot", from->Top());
    SceneObject& stream = scene.CreateObject("Stream", &root.GetNode());
    auto* line = stream.AddComponent<LineRenderer>();
    line->SetEnabled(false);
    // The tubes are switched off as whole objects, the stream only through its renderer, so
    // showing them again takes two different calls.
    from->Root()->SetActive(false);
    to->Root()->SetActive(false);
    pair->from = from;
    pair->to = to;
    pair->lineRoot = &lineRoot.GetNode();
    pair->lineRenderer = line;
    return pair;
  };
}

// [SECTION] fakes

// Records the sound and haptic calls of the board, in order.
class FeedbackLog : public Component, public SoundEffects, public TubeFilledFeedback {
 public:
  // Sounds and vibrations share this one list, so their order relative to each other can be
  // checked. Entries pile up from the board's construction on unless a test clears them.
  std::vector<std::string> calls;

  void PlaySelectedEffect() override { Add("selected"); }
  void PlayUnselectedEffect() override { Add("unselected"); }
  void PlayTubeFilledEffect() override { Add("filled"); }
  void PlayFireworksEffect() override { Add("fireworks"); }
  // The duration is dropped, so a test can check that the call came, and when in the order, but
  // not its length.
  void PlayPouringLeadIn(float /*seconds*/) override { Add("pouringLeadIn"); }
  void PlayPouringEffect() override { Add("pouring"); }
  void StopPouringEffect() override { Add("stopPouring"); }
  void OnTubeFilledVibration() override { Add("vibration"); }

  // Names are compared whole: "pouring" does not count "pouringLeadIn", nor "selected"
  // "unselected".
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

 private:
  void Add(const std::string& call) { calls.push_back(call); }
};

// [SECTION] the board

class Board {
 public:
  // The models come first, then the level view and layout, then the variant's animations, and last
  // the selection that ties them together. Each branch sets `select` and `change`, and the wiring
  // after it goes through these two only, so it serves both variants.
  explicit Board(Variant variant = Variant::Balls) {
    SceneObject& models = scene.CreateObject("Models");
    modelController = models.AddComponent<ModelController>();
    tubeController = models.AddComponent<TubeController>();
    tubeController->SetModelController(modelController);

    SceneObject& level = scene.CreateObject("Level");
    SceneObject& tubes = scene.CreateObject("Tubes", &level.GetNode());
    SceneObject& centre = scene.CreateObject("Centre", &tubes.GetNode());
    levelController = level.AddComponent<LevelController>();
    levelView = level.AddComponent<LevelView>();
    layout = level.AddComponent<LayoutView>();
    layout->SetRoot(&centre.GetNode());
    layout->SetItemWidth(1.0F);
    layout->SetHorizontalSpaceMax(8.0F);
    levelView->SetTubesRoot(&tubes.GetNode());
    levelView->SetTubeTemplate(TubeTemplate({variant}));
    levelView->SetLayoutView(layout);
    levelController->SetModelController(modelController);
    levelController->SetLevelView(levelView);

    SceneObject& board = scene.CreateObject("Selection");
    feedback = board.AddComponent<FeedbackLog>();
    selection = board.AddComponent<TubeSelectionView>();
    if (variant == Variant::Balls) {
      selectAnimation = board.AddComponent<TubeSelectAnimationBall>();
      changeAnimation = board.AddComponent<TubeChangeAnimationBall>();
      selectAnimation->SetModelController(modelController);
      changeAnimation->SetSelectAnimation(selectAnimation);
      changeAnimation->SetSegmentTemplate(BallTemplate());
      select = selectAnimation;
      change = changeAnimation;
    } else {
      liquidSelect = board.AddComponent<TubeSelectAnimationLiquid>();
      pour = board.AddComponent<TubeChangeAnimationLiquid>();
      pour->SetModelController(modelController);
      pour->SetLayoutView(layout);
      pour->SetLevelView(levelView);
      pour->SetSelectAnimation(liquidSelect);
      // Quick, so that pours overlap and end within a test's frames.
      liquidSelect->SetSpeed(8.0F);
      pour->SetSpeed(6.0F);
      pour->SetCarrySeconds(0.2F, 0.4F);
      pour->SetSpeedRotation(400.0F);
      // One pair is built now and handed over part by part; the template goes along as well,
      // giving the animation a way to make further pairs.
      PourProxies* first = scene.Instantiate(ProxiesTemplate(), &board.GetNode());
      pour->SetFrom(first->from);
      pour->SetTo(first->to);
      pour->SetLineRoot(first->lineRoot);
      pour->SetLineRenderer(first->lineRenderer);
      pour->SetProxiesTemplate(ProxiesTemplate());
      select = liquidSelect;
      change = pour;
      // Set for liquid only. A ball board keeps the selection's default, where moving "gg" takes
      // two pairs of taps.
      selection->SetMovesWholeRuns(true);
    }
    explosion = board.AddComponent<TubeExplosionController>();
    select->SetAudioEffectsController(feedback);
    change->SetAudioEffectsController(feedback);
    explosion->SetExplosionTemplate(BurstTemplate());
    explosion->SetAudioEffectsController(feedback);
    explosion->SetVibrationController(feedback);
    selection->SetLevel(levelView);
    selection->SetModelController(modelController);
    selection->SetTubeController(tubeController);
    selection->SetChangeAnimation(change);
    selection->SetSelectAnimation(select);
    selection->SetExplosionController(explosion);
    levelView->SetSelectionView(selection);

    // The subscriptions hold this board's address, so a Board has to stay where it was
    // constructed.
    tubeController->TubesFilled.Subscribe<&Board::OnTubesFilled>(this);
    selection->Selected.Subscribe<&Board::OnSelected>(this);
  }

  void Show(LevelModel level) {
    // The model has to be in place before the update, since the level controller was given the
    // model controller as its source.
    modelController->SetLevel(std::move(level));
    levelController->UpdateLevel();
  }

  // This is the live model. Editing it does not call UpdateLevel, which only Show does here.
  LevelModel& Model() { return modelController->Level(); }
  TubeViewBase& View(int index) { return *levelView->Tubes().at(static_cast<std::size_t>(index)); }

  // A tap delivered to the tube's button, as the input dispatcher does.
  void Tap(int index) {
    // The click goes straight to the button without hit testing, so collider shapes play no part.
    // No frame runs either; follow with Frames or Settle to see animation.
    PointerEventData data;
    View(index).Button()->OnPointerClick(data);
  }

  void Frames(int count) { runner.RunFrames(count); }
  // Runs until no move animates (and every pour has put its proxies away) and the select
  // animation rests; false after `maxFrames`.
  bool Settle(int maxFrames = 2000) {
    // `pour` is null on a ball board, hence the test before it is used. The default limit is about
    // 33 seconds at 60 frames a second. Running out of frames is reported only through the result,
    // so a test should check it.
    return runner.RunUntil(
        [this] {
          return selection->MovesInFlight() == 0 && !select->IsPlaying() && (pour == nullptr || pour->PoursInFlight() == 0);
        },
        maxFrames);
  }

  // The colours a view shows, bottom first; '_' for a hidden slot below a shown one.
  std::string Shown(int index) { return ShownBy(View(index)); }
  static std::string ShownBy(const TubeViewBase& view) {
    // Hidden slots are held back until a shown one follows. Hidden, green, hidden gives "_g": the
    // first '_' is written out with the green, the last one is dropped. A tube with nothing shown
    // gives an empty string.
    std::string shown;
    std::string hidden;
    for (const Ref<TubeSegmentViewBase>& segment : view.Segments()) {
      if (segment->Root()->ActiveSelf()) {
        shown += hidden + ColorLetter(SegmentColor(*segment));
        hidden.clear();
      } else {
        hidden += '_';
      }
    }
    return shown;
  }
  // Compare with Shown once the board has settled, as the view can lag behind while a move
  // animates.
  std::string ModelOf(int index) { return Letters(Model().Tubes().at(static_cast<std::size_t>(index))); }

  // local height of a slot's ball
  float SlotY(int tube, int slot) {
    return View(tube).Segments().at(static_cast<std::size_t>(slot))->Root()->GetNode().LocalPosition().y;
  }

  // counters the tests read
  int tubesFilled = 0;
  int selectedEvents = 0;
  // Optional hook, run inside the event after tubesFilled has been raised, so it already sees the
  // new count.
  std::function<void()> onTubesFilled;

  // the logs first: the scene's teardown still reaches them
  ScopedMemoryPreferences prefs;
  // Members are destroyed in reverse order: the runner, which refers to the scene, goes first,
  // then the scene, then the preferences and counters above. Keep this order.
  Scene scene;
  FrameRunner runner{scene};
  // These pointers are borrowed from components on the scene's objects and are not deleted here.
  // Those of the variant not built stay null.
  ModelController* modelController = nullptr;
  TubeController* tubeController = nullptr;
  LevelController* levelController = nullptr;
  LevelView* levelView = nullptr;
  LayoutView* layout = nullptr;
  FeedbackLog* feedback = nullptr;
  TubeSelectionView* selection = nullptr;
  TubeSelectAnimationBall* selectAnimation = nullptr;  // balls
  TubeChangeAnimationBall* changeAnimation = nullptr;
  TubeSelectAnimationLiquid* liquidSelect = nullptr;   // liquid
  TubeChangeAnimationLiquid* pour = nullptr;
  TubeSelectAnimation* select = nullptr;               // the variant's
  TubeChangeAnimation* change = nullptr;
  TubeExplosionController* explosion = nullptr;

 private:
  void OnTubesFilled() {
    ++tubesFilled;
    // Calling an empty std::function would throw, so an unset hook is skipped.
    if (onTubesFilled) onTubesFilled();
  }
  void OnSelected() { ++selectedEvents; }
};

// [SECTION] checks

// Every ball of every tube but the selection rests in its slot.
inline ::testing::AssertionResult BallsAtRest(Board& board) {
  // The model's segment count sets how many slots are checked, so unused slots are ignored. The
  // selected tube is skipped because its top ball may be lifted.
  for (int i = 0; i < static_cast<int>(board.Model().Tubes().size()); ++i) {
    if (board.selection->SelectedTube() == &board.View(i)) continue;
    const auto count = static_cast<int>(board.Model().Tubes()[static_cast<std::size_t>(i)].Segments().size());
    for (int slot = 0; slot < count; ++slot) {
      // Slot 0 rests at y 0 and each further slot one segment height higher: with a height of 0.5,
      // slot 3 rests at 1.5. The tolerance of 1e-4 absorbs float rounding, and the first ball
      // beyond it ends the check with its tube and slot.
      const float rest = board.View(i).SegmentHeight() * static_cast<float>(slot);
      if (std::fabs(board.SlotY(i, slot) - rest) > 1e-4F) {
        return ::testing::AssertionFailure() << "tube " << i << " slot " << slot << " at y " << board.SlotY(i, slot)
                                             << ", its rest is " << rest;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vials::testing
