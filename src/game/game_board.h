#pragma once
// What each game variant adds to the shared board: its tube template (with its segment
// template), its move and select animations and their wiring, and the board's measures. The
// shared scene (game_scene.h) builds everything else once and asks a variant for these parts;
// switching the game replaces them in place.

#include <utility>
#include <vector>

#include "generation/model_controller.h"
#include "audio/audio_effects_controller.h"
#include "interaction/tube_change_animation.h"
#include "interaction/tube_select_animations.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "presentation/layout_view.h"
#include "presentation/level_view.h"
#include "presentation/segment_symbols.h"
#include "presentation/tube_views.h"

namespace vials {

// The shared board a variant builds on.
struct BoardContext {
  Scene& scene;
  const SpriteLibrary& sprites;
  SceneObject& variantObject;  // carries the variant's components; destroyed with the variant
  ModelController* modelController = nullptr;
  LayoutView* layout = nullptr;
  LevelView* levelView = nullptr;  // the tubes a flight keeps clear of
  AudioEffectsController* effects = nullptr;
  SegmentSymbols* symbols = nullptr;  // the colour symbols every segment carries; none: no symbols
};

// The colour symbol over a segment: a child of the segment's picture `parent`, `size` world
// units across, drawn just after the picture in its sorting order. With no symbols it never draws.
inline SegmentSymbolRenderer* AddSegmentSymbol(Scene& scene, Node& parent, Ref<SegmentSymbols> symbols, float size,
                                               int sortingOrder) {
  SceneObject& object = scene.CreateObject("Symbol", &parent);
  auto* symbol = object.AddComponent<SegmentSymbolRenderer>();
  symbol->SetSymbols(std::move(symbols));
  symbol->SetSize({size, size});
  symbol->SetSortingOrder(sortingOrder);
  return symbol;
}

struct BoardVariant {
  Template<TubeViewBase> tubeTemplate;
  float segmentHeight = 1.0F;    // one slot, in world units
  float itemWidth = 1.2F;        // the layout's cell
  float glassWidth = 1.2F;       // the glass across, for the rows' least spacing
  float verticalSpacing = 2.2F;  // between rows
  // How far the board reaches beyond its layout cells (world units), for the screen fit: above
  // (lifts, flights, a source hanging over its target), below (the glass's foot) and beside.
  float reachAbove = 0.0F;
  float reachBelow = 0.0F;
  float reachBeside = 0.0F;
  // The hint's arrows: their middle from a tube's top pivot (in the gap above the mouth) and
  // their width (the height is 1.25 times that).
  float hintMarkOffset = 0.0F;
  float hintMarkWidth = 0.8F;
  TubeSelectAnimation* selectAnimation = nullptr;
  TubeChangeAnimation* changeAnimation = nullptr;
  // a tap pair moves the source's whole top run that fits (the liquid game's pour)
  bool wholeRuns = false;
};

// A variant's parts with its board's measures, read off its tuning values.
template <typename Tuning>
BoardVariant MakeBoardVariant(Template<TubeViewBase> tubeTemplate, TubeSelectAnimation* select,
                              TubeChangeAnimation* change) {
  return {.tubeTemplate = std::move(tubeTemplate),
          .segmentHeight = Tuning::SEGMENT_HEIGHT,
          .itemWidth = Tuning::ITEM_WIDTH,
          .glassWidth = Tuning::GLASS_WIDTH,
          .verticalSpacing = Tuning::VERTICAL_SPACING,
          .reachAbove = Tuning::REACH_ABOVE,
          .reachBelow = Tuning::REACH_BELOW,
          .reachBeside = Tuning::REACH_BESIDE,
          .hintMarkOffset = Tuning::HINT_MARK_OFFSET,
          .hintMarkWidth = Tuning::HINT_MARK_WIDTH,
          .selectAnimation = select,
          .changeAnimation = change};
}

// The ball flight and the lift of the top ball.
BoardVariant BuildBallsBoard(const BoardContext& context);
// The pour with its pool of proxies and streams, and the lift of the whole tube.
BoardVariant BuildLiquidBoard(const BoardContext& context);

// The tuning values of the balls board.
struct BallsTuning {
  static constexpr float CAMERA_SIZE = 10.0F;        // half the visible world height
  static constexpr float SEGMENT_HEIGHT = 1.0F;      // one ball slot
  static constexpr float BALL_DIAMETER = 0.9F;
  static constexpr float SYMBOL_SIZE = 0.56F;        // a colour symbol over a ball
  // the hint's arrows: the pivot is the lifted ball's place, well above the mouth; wide enough
  // to be seen at a glance (their ink over 60 pixels across on the 1080-wide reference)
  static constexpr float HINT_MARK_OFFSET = -0.8F;
  static constexpr float HINT_MARK_WIDTH = 1.0F;
  static constexpr float GLASS_WIDTH = 1.2F;
  static constexpr float GLASS_BELOW_SLOT0 = 0.55F;  // the glass's bottom below the first ball's centre
  static constexpr float ADDITIONAL_HEIGHT = 0.75F;  // glass above the slots (and the lift above it)
  // A tube's tap target reaches from its foot up to the lift point (the top pivot, this far
  // above the glass's top), over the lifted ball.
  static constexpr float TAP_REACH_ABOVE = ADDITIONAL_HEIGHT + GLASS_BELOW_SLOT0;
  // Move speeds, world units a second: a move to a neighbour lands in about a third of a second,
  // the longest of a twelve-tube board (a diagonal across both rows) in about seven tenths. The
  // lift's speed is also the drop's (which eases in, like a fall, at this average speed).
  static constexpr float LIFT_SPEED = 32.0F;
  static constexpr float FLIGHT_SPEED = 26.0F;
  // A flight between rows goes round them, by the corridor beside the rows: quicker on such a
  // long way, so that none takes longer than this.
  static constexpr float MAX_FLIGHT_SECONDS = 0.45F;
  static constexpr float ITEM_WIDTH = 1.2F;
  static constexpr float HORIZONTAL_SPACE_MAX = 10.0F;
  static constexpr float VERTICAL_SPACING = 2.2F;
  static constexpr float BOARD_CENTRE_Y = -1.2F;     // room above for the level number and controls
  // How far the board reaches beyond its layout cells (a tube's cell runs from its foot to its
  // top slot): above, the lift point two units over the top slot, the flying ball's radius and
  // the rise of its arc over the top row; below, the glass's foot; beside, a little room past the
  // glass's edge.
  static constexpr float REACH_ABOVE = 3.0F;
  static constexpr float REACH_BELOW = 0.1F;
  static constexpr float REACH_BESIDE = 0.25F;
  // hints: a hint's root stands this far beside its tube's node; one world unit is this many
  // units of the reference canvas (its height over the camera's); the colour hint below the board
  static constexpr float HINT_HORIZONTAL_OFFSET = 1.6F;
  static constexpr float HINT_UNITS_PER_WORLD_UNIT = 1920.0F / (2.0F * CAMERA_SIZE);
  static constexpr float COLOR_HINT_Y = -6.3F;
};

// The tuning values of the liquid board: smaller slots than the balls', so that a source
// hanging one and a half tube heights over a top-row target stays on screen.
struct LiquidTuning {
  static constexpr float SEGMENT_HEIGHT = 0.62F;
  static constexpr float GLASS_WIDTH = 1.0F;
  static constexpr float SYMBOL_SIZE = 0.46F;        // a colour symbol on a layer
  static constexpr float ADDITIONAL_HEIGHT = 0.72F;  // empty glass above a full tube's liquid
  // the hint's arrows: the pivot stands just above the mouth; their ink over 60 pixels across
  // on the 1080-wide reference
  static constexpr float HINT_MARK_OFFSET = 0.15F;
  static constexpr float HINT_MARK_WIDTH = 0.9F;
  // The cell: the tubes' spacing comes from the board's width, but the pour hangs the tilted
  // source one cell beside its target, which with this width puts the lip over the mouth.
  static constexpr float ITEM_WIDTH = 0.75F;
  // Between rows: room for a glass to rise out of the lower row, tilting, and to hang over a
  // tube of it clear of the row above.
  static constexpr float VERTICAL_SPACING = 3.8F;
  static constexpr float LIFT = 0.7F;                // a selected tube rises this far
  // The board's reach beyond its cells: above, the lift and the tilted source hanging over a
  // top-row target; beside, the tilted source standing a cell beside its target.
  static constexpr float REACH_ABOVE = LIFT + 2.6F;
  static constexpr float REACH_BELOW = 0.35F;  // the tap target's round end below the foot
  static constexpr float REACH_BESIDE = 1.0F;
  static constexpr float LIFT_SPEED = 8.0F;          // units a second
  // A pour to a neighbour (carry there, stream, carry home) frees both its tubes in under a
  // second: each carry takes 0.2 to 0.3 s along its way; the stream falls for a tenth of a second
  // and then pours a layer every 0.19 s, unhurried enough to read as pouring (a run of four
  // streams for 0.86 s).
  static constexpr float POUR_SPEED = 16.0F;            // the carry, units a second along its way
  static constexpr float CARRY_MIN_SECONDS = 0.2F;
  static constexpr float CARRY_MAX_SECONDS = 0.3F;
  static constexpr float STREAM_LEAD_SECONDS = 0.1F;
  static constexpr float STREAM_LAYER_SECONDS = 0.19F;
  static constexpr float POUR_ROTATION_SPEED = 520.0F;  // degrees a second
  static constexpr float STREAM_WIDTH = 0.13F;
};

}  // namespace vials
