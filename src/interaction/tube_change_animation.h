#pragma once
// TubeChangeAnimation: the move animation of a scene's variant (the ball flight or the pour),
// run by the tube selection as three phases one after the other — forward, segment, backward.
// The selection refreshes the source view between the forward and segment phases and the
// target view after the segment phase when the animation lands with it (the pour: the target
// holds its new layers once the stream has run), else after the backward phase; the animation
// only hides, moves and shows.
//
// Slot indexes count from the bottom: `fromIndex` is the slot the top moved segment leaves in
// the source, `toIndex` the slot the first moved segment lands in in the target.

#include <cstdint>

#include "interaction/flight_paths.h"
#include "interaction/sound_effects.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "presentation/level_view.h"
#include "presentation/tube_views.h"

namespace vials {

// A view's glass as a box in its root's space, and in the world.
Box GlassBox(const TubeViewBase& view);
Box WorldGlassBox(const TubeViewBase& view);
// The world box the scene's main camera shows in the frame last drawn; empty before any.
Box PictureBox(const Scene& scene);
// The glasses of a level's tubes in the world, but `except`'s.
std::vector<Box> BoardGlasses(const LevelView& level, const TubeViewBase* except = nullptr);

// One move as its animation plays it: `count` segments off the top of `from` onto `to`, all of
// one colour (the balls game moves one at a time; a pour moves the whole run that fits).
struct TubeMove {
  Ref<TubeViewBase> from;
  Ref<TubeViewBase> to;
  int fromIndex = 0;
  int toIndex = 0;
  int count = 1;
  std::uint64_t id = 0;  // the move's sequence number, the same in its three phases
};

class TubeChangeAnimation : public Component {
 public:
  void SetAudioEffectsController(Ref<SoundEffects> effects) { m_audioEffectsController = std::move(effects); }

  // Each returns a new routine for one phase of a move; a view destroyed meanwhile reads none.
  virtual Routine MoveTubeForwardRoutine(TubeMove move) = 0;
  virtual Routine MoveSegmentRoutine(TubeMove move) = 0;
  // `landing`: the target's top slot to land in when the target is refreshed after this phase.
  virtual Routine MoveTubeBackwardRoutine(TubeMove move, int landing) = 0;
  // Removes whatever the animation has in flight (the selection is being disabled); returns
  // normally.
  virtual void CleanUp() = 0;

  // Whether the target shows its new state once the segment phase is over (before the backward
  // phase), rather than once the whole move is.
  virtual bool LandsWithSegment() const { return false; }
  // Whether a move in flight holds this view out of play: a tap on it then waits until it is
  // free again.
  virtual bool Holds(const TubeViewBase* /*view*/) const { return false; }

 protected:
  // none while unset
  SoundEffects* AudioEffects() const { return m_audioEffectsController.Get(); }

 private:
  Ref<SoundEffects> m_audioEffectsController;
};

}  // namespace vials
