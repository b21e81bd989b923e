#include "interaction/tube_select_animations.h"

#include <cmath>

#include "interaction/scene_object_extensions.h"
#include "platform/base/errors.h"
#include "platform/scene/time.h"

namespace vials {

// [SECTION] base

void TubeSelectAnimation::Play(TubeViewBase* tube, bool selected) {
  if (tube == nullptr) throw ArgumentNullError("tube");
  std::erase_if(m_settling, [this](const Settling& entry) { return !IsRoutineRunning(entry.routine); });
  if (!m_routineLifts && m_routineTube != tube && IsRoutineRunning(m_routine)) {
    m_settling.push_back({m_routineTube, m_routine});
    m_routine = {};
  }
  StopOwnRoutine();
  m_routineTube = tube;
  m_routineLifts = selected;
  const std::uint64_t generation = ++m_generation;
  RoutineHandle handle = StartRoutine(OwnRoutine(tube, selected, generation));
  // A motion that ends without waiting has already finished (and cleared nothing of ours).
  if (generation == m_generation && IsRoutineRunning(handle)) m_routine = handle;
}

Routine TubeSelectAnimation::OwnRoutine(Ref<TubeViewBase> tube, bool selected, std::uint64_t generation) {
  Routine animation = PlayAnimationRoutine(tube, selected);
  co_await animation;
  if (generation == m_generation) m_routine = {};
}

Routine TubeSelectAnimation::PlayAnimationRoutine(Ref<TubeViewBase> tube, bool selected) {
  // A lowering still settling on this tube gives way to the newer animation.
  for (auto it = m_settling.begin(); it != m_settling.end();) {
    if (it->tube == tube.Get()) {
      StopRoutine(it->routine);
      it = m_settling.erase(it);
    } else {
      ++it;
    }
  }
  if (selected) {
    if (SoundEffects* effects = AudioEffects()) effects->PlaySelectedEffect();
  } else {
    StopLift(tube.Get());
  }
  Routine motion = OnAnimationRoutine(tube, selected);
  co_await motion;
  if (!selected) {
    if (SoundEffects* effects = AudioEffects()) effects->PlayUnselectedEffect();
  }
}

void TubeSelectAnimation::CleanUp() {
  StopOwnRoutine();
  StopSettling();
}

void TubeSelectAnimation::StopSettling() {
  for (const Settling& entry : m_settling) StopRoutine(entry.routine);
  m_settling.clear();
}

void TubeSelectAnimation::StopLift(const TubeViewBase* tube) {
  if (tube != nullptr && m_routineLifts && m_routineTube == tube && IsRoutineRunning(m_routine)) StopOwnRoutine();
}

void TubeSelectAnimation::StopOwnRoutine() {
  if (m_routine) {
    StopRoutine(m_routine);
    m_routine = {};
  }
}

// [SECTION] balls

int TubeSelectAnimationBall::TopSlot(const TubeViewBase* tube) const {
  const vials::ModelController* models = m_modelController.Get();
  if (tube == nullptr || models == nullptr) return -1;
  const auto& tubes = models->Level().Tubes();
  const int index = tube->ModelIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= tubes.size()) throw IndexOutOfRange();
  return static_cast<int>(tubes[static_cast<std::size_t>(index)].Segments().size()) - 1;
}

Routine TubeSelectAnimationBall::OnAnimationRoutine(Ref<TubeViewBase> tube, bool selected) {
  // The live model: the view of a tube with moves still landing may show fewer balls.
  int slot = TopSlot(tube.Get());
  if (slot < 0) {
    co_await NextFrame{};
    slot = TopSlot(tube.Get());
    if (slot < 0) co_return;
  }
  TubeViewBase* view = tube.Get();
  if (static_cast<std::size_t>(slot) >= view->Segments().size()) throw IndexOutOfRange();
  TubeSegmentViewBase* ball = view->Segments()[static_cast<std::size_t>(slot)].Get();
  if (ball == nullptr) co_return;

  // The top point and the slots share one parent space in the template, so their heights compare.
  float target = view->SegmentHeight() * static_cast<float>(slot);
  if (selected) {
    const Node* top = view->Top();
    target = (top != nullptr ? top->LocalPosition().y : 0.0F) - 0.5F * view->SegmentHeight();
  }
  Routine move = SceneObjectExtensions::MoveVertically(ball->Root(), target, m_verticalSpeed);
  co_await move;
}

// [SECTION] liquid

void TubeSelectAnimationLiquid::CleanUp() {
  StopOwnRoutine();
  StopSettling();
  // The tubes go with the level; the next one's stand at rest.
  m_raised.clear();
}

Routine TubeSelectAnimationLiquid::OnAnimationRoutine(Ref<TubeViewBase> tube, bool selected) {
  TubeViewBase* view = tube.Get();
  if (view == nullptr) co_return;
  Ref<SceneObject> root = view->Root();
  if (root == nullptr) co_return;
  // The newest motion of a tube takes it over: two motions moving one tube towards different
  // places at one speed would hold it still for ever, neither of them arriving.
  const int key = view->Object().Id();
  const std::uint64_t motion = ++m_motionCount;
  m_motions[key] = motion;
  // Lifts and lowerings aim at the tube's rest place (or Offset above it), wherever an earlier,
  // interrupted motion left it: relative motions would let quick taps walk a tube out of its row.
  const Vector3 rest = root->GetNode().WorldPosition() - m_raised[key];
  const Vector3 target = selected ? rest + m_offset : rest;
  // A speed that would never arrive puts the tube there at once.
  const bool instant = !(m_speed > 0.0F) || !std::isfinite(m_speed);
  while (SceneObject* live = root.Get()) {
    if (m_motions[key] != motion) co_return;
    Node& node = live->GetNode();
    if (node.WorldPosition() == target) {
      node.SetWorldPosition(target);
      m_raised[key] = target - rest;
      break;
    }
    node.SetWorldPosition(instant ? target : Vector3::MoveTowards(node.WorldPosition(), target, m_speed * Time::DeltaTime()));
    m_raised[key] = node.WorldPosition() - rest;
    co_await NextFrame{};
  }
  if (auto entry = m_motions.find(key); entry != m_motions.end() && entry->second == motion) m_motions.erase(entry);
}

}  // namespace vials
