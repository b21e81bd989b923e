#pragma once
// TubeChangeAnimation: the move animation of a scene's variant (the ball flight or the pour),
// run by the tube selection as three phases one after the other — forward, segment, backward.
// The selection refreshes the source view between the forward and segment phases and the
// target view after the backward phase; the animation only hides, moves and shows.
//
// Slot indexes count from the bottom: `segmentFromIndex` is the slot the moved segment leaves
// in the source, `segmentToIndex` its slot in the target.

#include "interaction/sound_effects.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "presentation/tube_views.h"

namespace vials {

class TubeChangeAnimation : public Component {
 public:
  void SetAudioEffectsController(Ref<SoundEffects> effects) { m_audioEffectsController = std::move(effects); }

  // Each returns a new routine for one phase of a move; a view destroyed meanwhile reads none.
  virtual Routine MoveTubeForwardRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                                         int segmentToIndex) = 0;
  virtual Routine MoveSegmentRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                                     int segmentToIndex) = 0;
  virtual Routine MoveTubeBackwardRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                                          int segmentToIndex) = 0;
  // Removes whatever the animation has in flight (the selection is being disabled); returns
  // normally.
  virtual void CleanUp() = 0;

 protected:
  // none while unset
  SoundEffects* AudioEffects() const { return m_audioEffectsController.Get(); }

 private:
  Ref<SoundEffects> m_audioEffectsController;
};

}  // namespace vials
