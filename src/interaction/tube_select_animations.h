#pragma once
// Select animations: a selected tube is shown lifted — its top ball rises to the top of the
// glass (balls), or the whole tube rises (liquid). TubeSelectAnimation plays a lift or a
// lowering with its sound calls, and keeps one animation of its own running at a time;
// routines handed out by PlayAnimationRoutine belong to their caller and run beside it.

#include <cstdint>
#include <map>
#include <vector>

#include "generation/model_controller.h"
#include "interaction/sound_effects.h"
#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "presentation/tube_views.h"

namespace vials {

class TubeSelectAnimation : public Component {
 public:
  void SetAudioEffectsController(Ref<SoundEffects> effects) { m_audioEffectsController = std::move(effects); }

  // Start lifting / lowering `tube` at once as the own animation; a running one stops where it
  // is, without its sound — except the lowering of another tube, which goes on to its slot on
  // its own, so that a quick tap on a second tube never leaves the first one's ball in mid-air.
  // A null tube is an argument-null error "tube".
  void PlaySelectAnimation(TubeViewBase* tube) { Play(tube, true); }
  void PlayUnselectAnimation(TubeViewBase* tube) { Play(tube, false); }
  // The selection sound, then the lift (selected) / the lowering, then the unselect call. The
  // caller runs it; the own animation is not touched.
  Routine PlayAnimationRoutine(Ref<TubeViewBase> tube, bool selected);
  // Stops the own animation and every lowering still settling.
  virtual void CleanUp();
  // Stops the own animation if it is lifting `tube`: a lowering, or a tube that fills, must not
  // have a lift carry its ball back up afterwards.
  void StopLift(const TubeViewBase* tube);

  // whether the own animation is running
  bool IsPlaying() const { return IsRoutineRunning(m_routine); }

 protected:
  // The motion: a lift when `selected`, a lowering otherwise.
  virtual Routine OnAnimationRoutine(Ref<TubeViewBase> tube, bool selected) = 0;

  SoundEffects* AudioEffects() const { return m_audioEffectsController.Get(); }
  void StopOwnRoutine();
  void StopSettling();

 private:
  // A lowering that a new own animation of another tube let run on to its end.
  struct Settling {
    Ref<TubeViewBase> tube;
    RoutineHandle routine;
  };

  void Play(TubeViewBase* tube, bool selected);
  Routine OwnRoutine(Ref<TubeViewBase> tube, bool selected, std::uint64_t generation);

  Ref<SoundEffects> m_audioEffectsController;
  RoutineHandle m_routine;
  Ref<TubeViewBase> m_routineTube;  // what the own animation moves, and whether it lifts
  bool m_routineLifts = false;
  std::uint64_t m_generation = 0;  // tells an own routine that a newer one replaced it
  std::vector<Settling> m_settling;  // any new animation of the same tube stops its entry
};

// Lifts the top ball to the top of the glass and puts it back into its slot.
class TubeSelectAnimationBall : public TubeSelectAnimation {
 public:
  // units a second, also the speed of the ball flight's drop
  float VerticalSpeed() const { return m_verticalSpeed; }
  void SetVerticalSpeed(float speed) { m_verticalSpeed = speed; }
  const Ref<vials::ModelController>& ModelController() const { return m_modelController; }
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }

 protected:
  Routine OnAnimationRoutine(Ref<TubeViewBase> tube, bool selected) override;

 private:
  // The top segment's slot in the live model of `tube`; -1 when it holds none (or is gone).
  int TopSlot(const TubeViewBase* tube) const;

  float m_verticalSpeed = 7.0F;
  Ref<vials::ModelController> m_modelController;
};

// Lifts the whole tube by Offset above its rest place and lowers it back there, from wherever it
// stands. A newer motion of the same tube (own or a caller's) ends the older one where it is.
class TubeSelectAnimationLiquid : public TubeSelectAnimation {
 public:
  const Vector3& Offset() const { return m_offset; }
  void SetOffset(const Vector3& offset) { m_offset = offset; }
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  // Only stops the own animation: a tube left lifted goes with its level when the selection
  // is disabled for the next one.
  void CleanUp() override;

 protected:
  Routine OnAnimationRoutine(Ref<TubeViewBase> tube, bool selected) override;

 private:
  Vector3 m_offset{0.0F, 1.0F, 0.0F};
  float m_speed = 1.0F;
  std::map<int, std::uint64_t> m_motions;  // by tube view object id: the motion that moves it
  std::map<int, Vector3> m_raised;          // by tube view object id: how far above its rest it stands
  std::uint64_t m_motionCount = 0;
};

}  // namespace vials
