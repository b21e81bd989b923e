#include "interaction/tube_selection_view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/errors.h"

namespace vials {

namespace {

int ViewKey(const TubeViewBase& view) { return view.Object().Id(); }

// Clears a reference when the scope ends, however it ends.
struct ResetOnExit {
  Ref<TubeViewBase>& field;
  ~ResetOnExit() { field = nullptr; }
};

}  // namespace

// [SECTION] enable and disable

void TubeSelectionView::Enable() {
  // With no move running, what is recorded about moves in flight refers to views that are gone.
  if (m_routines.empty()) {
    m_animatedTubesTo.clear();
    m_modelChanges.clear();
    m_shownVersions.clear();
    m_latestVersions.clear();
  }
  if (LevelView* level = m_level.Get()) {
    for (const Ref<TubeViewBase>& view : level->Tubes()) {
      if (view != nullptr && !IsDone(*view)) view->Selected.Subscribe<&TubeSelectionView::OnTubeSelected>(this);
    }
  }
}

void TubeSelectionView::Disable() {
  // Stopping a move routine also stops the animation step it waits on.
  for (const MoveRoutine& routine : m_routines) StopRoutine(routine.handle);
  m_routines.clear();
  m_filledUnchecked = false;
  m_kept = {};
  StopReselect();
  if (TubeSelectAnimation* select = m_selectAnimation.Get()) select->CleanUp();
  if (TubeChangeAnimation* change = m_changeAnimation.Get()) change->CleanUp();
  if (LevelView* level = m_level.Get()) {
    for (const Ref<TubeViewBase>& view : level->Tubes()) {
      if (view != nullptr) view->Selected.Unsubscribe<&TubeSelectionView::OnTubeSelected>(this);
    }
  }
}

// [SECTION] taps

void TubeSelectionView::OnTubeSelected(TubeViewBase* tube) {
  if (tube == nullptr) throw ArgumentNullError("tube");
  // Move routines cannot run on an inactive object: a switched-off selection takes no taps.
  if (!Object().ActiveInHierarchy()) return;
  // A held tube cannot act now: the tap waits for it, in place of any tap kept before.
  if (Busy(tube)) {
    m_kept = {tube, m_from};
    return;
  }
  m_kept = {};
  HandleTap(tube);
}

void TubeSelectionView::LateUpdate() {
  if (m_kept.tube == nullptr) {
    m_kept.from = nullptr;
    return;
  }
  if (Busy(m_kept.tube.Get())) return;
  const Kept kept = m_kept;
  m_kept = {};
  // Acted on as the tap it was: over the same selection, on a selection still taking taps.
  if (kept.from != m_from || !Object().ActiveInHierarchy()) return;
  HandleTap(kept.tube.Get());
}

bool TubeSelectionView::Busy(const TubeViewBase* tube) const {
  const TubeChangeAnimation* animation = m_changeAnimation.Get();
  return animation != nullptr && animation->Holds(tube);
}

void TubeSelectionView::HandleTap(TubeViewBase* tube) {
  ResetOnExit clearTo{m_to};

  if (m_from == nullptr && !IsAnimatedTarget(tube)) {
    if (!Rules().CanSelect(tube->ModelIndex())) return;
    Selected.Raise();
    if (TubeSelectAnimation* select = m_selectAnimation.Get()) select->PlaySelectAnimation(tube);
    m_from = tube;
  } else if (m_from == tube) {
    Selected.Raise();
    StopLiftsOn(*tube);
    if (TubeSelectAnimation* select = m_selectAnimation.Get()) select->PlayUnselectAnimation(tube);
    m_from = nullptr;
  } else if (m_from != nullptr && m_to == nullptr) {
    Selected.Raise();
    m_to = tube;
  }
  TubeViewBase* from = m_from.Get();
  TubeViewBase* to = m_to.Get();
  if (from == nullptr || to == nullptr) return;

  // The live model: it already holds the result of every earlier move.
  TubeModel& fromModel = LevelTube(*from);
  TubeModel& toModel = LevelTube(*to);
  if (Rules().CanMoveSegment(&fromModel, &toModel)) {
    const int fromIndex = from->ModelIndex();
    const int toIndex = to->ModelIndex();
    const int moved = MoveSegments(from, to, &fromModel, &toModel, m_wholeRuns ? fromModel.SegmentTargetCount() : 1);
    m_from = nullptr;
    for (int i = 0; i < moved; ++i) Moved.Raise(fromIndex, toIndex);
  } else {
    Selected.Raise();
    // The new selection first: the reselect lifts its tube only while it is still the selection.
    m_from = to;
    ReselectTube(from, to);
  }
}

// [SECTION] moves

bool TubeSelectionView::TakeBack(int from, int to, int count) {
  if (!m_routines.empty() || from == to || count < 1) return false;
  TubeViewBase* source = ViewAt(to);
  TubeViewBase* target = ViewAt(from);
  if (source == nullptr || target == nullptr) return false;
  TubeModel& sourceModel = LevelTube(*source);
  TubeModel& targetModel = LevelTube(*target);
  if (static_cast<int>(sourceModel.Segments().size()) < count) return false;
  // A lifted source is taken over by the flight, as after a tap; any other lifted tube goes down.
  if (TubeViewBase* lifted = m_from.Get(); lifted != nullptr && lifted != source) {
    StopLiftsOn(*lifted);
    if (TubeSelectAnimation* select = m_selectAnimation.Get()) select->PlayUnselectAnimation(lifted);
  }
  m_from = nullptr;
  m_kept = {};
  MoveSegments(source, target, &sourceModel, &targetModel, count, true);
  return true;
}

int TubeSelectionView::MoveSegments(TubeViewBase* from, TubeViewBase* to, TubeModel* fromModel, TubeModel* toModel,
                                    int limit, bool takeBack) {
  const auto fromCount = static_cast<int>(fromModel->Segments().size());
  const auto toCount = static_cast<int>(toModel->Segments().size());
  const Color run = fromModel->Segments().back().Color();
  std::pair<TubeModel, TubeModel> snapshots;
  int moved = 0;
  do {
    snapshots = Rules().MoveSegment(fromModel, toModel);
    ++moved;
  } while (moved < limit && !fromModel->Segments().empty() &&
           ColorsIdentical(fromModel->Segments().back().Color(), run) &&
           (takeBack || Rules().CanMoveSegment(fromModel, toModel)));
  // From here on the level model holds the new state; the views do not show it yet. A tube this
  // move fills is done at once, so a board built again before it lands keeps it done.
  if (!takeBack && Rules().IsFilled(*toModel)) MarkDone(to->ModelIndex());
  const std::uint64_t move = ++m_moveCount;
  m_animatedTubesTo.emplace_back(to);
  m_modelChanges[ViewKey(*to)].push_back({std::move(snapshots.second), move});

  m_latestVersions[ViewKey(*from)] = move;
  m_latestVersions[ViewKey(*to)] = move;

  m_routines.push_back({move, {}});
  const TubeMove played{.from = from, .to = to, .fromIndex = fromCount - 1, .toIndex = toCount, .count = moved, .id = move};
  const RoutineHandle handle = StartRoutine(MoveSegmentRoutine(played, std::move(snapshots.first), takeBack));
  // The routine may already have ended (and left the list) before it could wait.
  if (MoveRoutine* entry = FindRoutine(move)) entry->handle = handle;
  return moved;
}

Routine TubeSelectionView::MoveSegmentRoutine(TubeMove move, TubeModel fromModel, bool takeBack) {
  const int key = move.to != nullptr ? ViewKey(*move.to) : -1;

  if (TubeChangeAnimation* animation = m_changeAnimation.Get()) {
    Routine forward = animation->MoveTubeForwardRoutine(move);
    co_await forward;
  }
  // The source stops showing the moved segments as they leave.
  if (TubeViewBase* source = move.from.Get()) ShowState(*source, fromModel, move.id);

  if (TubeChangeAnimation* animation = m_changeAnimation.Get()) {
    Routine segment = animation->MoveSegmentRoutine(move);
    co_await segment;
  }

  // A pour's target holds its layers once the stream has run: it shows them, and bursts when
  // they fill it, while the source is still on its way home.
  bool filled = false;
  bool landed = false;
  if (const TubeChangeAnimation* animation = m_changeAnimation.Get(); animation != nullptr && animation->LandsWithSegment()) {
    filled = Land(move.to, key, takeBack);
    landed = true;
  }

  // The top slot of the oldest target state not shown yet: this move's landing slot whenever it
  // is the oldest one pending on that target.
  int landing = 0;
  if (auto pending = m_modelChanges.find(key); pending != m_modelChanges.end() && !pending->second.empty()) {
    landing = static_cast<int>(pending->second.front().model.Segments().size()) - 1;
  }
  if (TubeChangeAnimation* animation = m_changeAnimation.Get()) {
    Routine backward = animation->MoveTubeBackwardRoutine(move, landing);
    co_await backward;
  }
  if (!landed) filled = Land(move.to, key, takeBack);

  EndMoveRoutine(move.id, key);

  // The win is checked once no move animates any more, if some move filled a tube meanwhile
  // (not only this one: the winning move may end before a slower one).
  if (filled) m_filledUnchecked = true;
  if (m_filledUnchecked && m_routines.empty()) {
    m_filledUnchecked = false;
    Rules().CheckAllTubesFilled();
  }
}

bool TubeSelectionView::Land(const Ref<TubeViewBase>& to, int key, bool takeBack) {
  // A landed target takes taps as any tube does. A destroyed target reads none, as does any
  // other destroyed one: removing either is the same.
  auto animated = std::find(m_animatedTubesTo.begin(), m_animatedTubesTo.end(), to);
  if (animated != m_animatedTubesTo.end()) m_animatedTubesTo.erase(animated);
  // Whatever order the routines land in, a target shows its states in the order of its moves.
  auto pending = m_modelChanges.find(key);
  if (pending == m_modelChanges.end() || pending->second.empty()) return false;
  TubeChange change = std::move(pending->second.front());
  pending->second.pop_front();
  TubeViewBase* target = to.Get();
  // A state that a newer move has already changed again is no longer the tube's: it neither
  // bursts nor freezes the tube.
  if (target != nullptr && ShowState(*target, change.model, change.version) && change.version == m_latestVersions[key] &&
      Rules().IsFilled(change.model)) {
    // An undo fills a tube again only when its filling move had been moved out of in flight:
    // the tube is done once more, without a second burst.
    if (takeBack) {
      StopListening(*target);
    } else {
      OnTubeFilled(*target, change.model);
    }
    return true;
  }
  return false;
}

void TubeSelectionView::OnTubeFilled(TubeViewBase& tube, const TubeModel& state) {
  if (TubeExplosionController* explosion = m_explosionController.Get()) {
    const Node* top = tube.Top();
    explosion->SetupExplosion(state.Segments().front().Color(), top != nullptr ? top : &tube.GetNode());
  }
  StopListening(tube);
}

void TubeSelectionView::StopListening(TubeViewBase& tube) {
  // A filled tube no longer reacts to taps, nor stays the source of the next move; its view has
  // just put every ball in its slot, and no lift may carry one up again.
  StopLiftsOn(tube);
  tube.Selected.Unsubscribe<&TubeSelectionView::OnTubeSelected>(this);
  if (m_from == &tube) m_from = nullptr;
  if (m_kept.tube == &tube) m_kept = {};
}

void TubeSelectionView::EndMoveRoutine(std::uint64_t move, int key) {
  for (auto entry = m_routines.begin(); entry != m_routines.end(); ++entry) {
    if (entry->move == move) {
      m_routines.erase(entry);
      break;
    }
  }
  if (auto pending = m_modelChanges.find(key); pending != m_modelChanges.end() && pending->second.empty()) {
    m_modelChanges.erase(pending);
  }
}

TubeSelectionView::MoveRoutine* TubeSelectionView::FindRoutine(std::uint64_t move) {
  for (MoveRoutine& entry : m_routines) {
    if (entry.move == move) return &entry;
  }
  return nullptr;
}

bool TubeSelectionView::ShowState(TubeViewBase& view, const TubeModel& state, std::uint64_t version) {
  std::uint64_t& shown = m_shownVersions[ViewKey(view)];
  if (version <= shown) return false;
  shown = version;
  view.Setup(view.ModelIndex(), &state);
  return true;
}

// [SECTION] reselection

void TubeSelectionView::ReselectTube(TubeViewBase* unselectTube, TubeViewBase* selectTube) {
  StopReselect(true);
  const std::uint64_t id = ++m_reselectCount;
  m_reselects.push_back({id, {}, {}});
  const RoutineHandle handle = StartRoutine(ReselectTubeRoutine(unselectTube, selectTube, id));
  for (Reselect& entry : m_reselects) {
    if (entry.id == id) entry.handle = handle;
  }
}

Routine TubeSelectionView::ReselectTubeRoutine(Ref<TubeViewBase> unselectTube, Ref<TubeViewBase> selectTube,
                                               std::uint64_t id) {
  if (TubeSelectAnimation* select = m_selectAnimation.Get()) {
    Routine lower = select->PlayAnimationRoutine(unselectTube, false);
    co_await lower;
  }
  // A tube that stopped being the selection meanwhile (unselected, moved from, filled) stays down.
  TubeSelectAnimation* select = m_selectAnimation.Get();
  if (select != nullptr && selectTube != nullptr && m_from == selectTube) {
    for (Reselect& entry : m_reselects) {
      if (entry.id == id) entry.lifting = selectTube;
    }
    Routine lift = select->PlayAnimationRoutine(selectTube, true);
    co_await lift;
  }
  std::erase_if(m_reselects, [id](const Reselect& entry) { return entry.id == id; });
}

void TubeSelectionView::StopLiftsOn(const TubeViewBase& tube) {
  std::erase_if(m_reselects, [this, &tube](const Reselect& entry) {
    if (entry.lifting != &tube) return false;
    StopRoutine(entry.handle);
    return true;
  });
  if (TubeSelectAnimation* select = m_selectAnimation.Get()) select->StopLift(&tube);
}

void TubeSelectionView::StopReselect(bool liftingOnly) {
  std::erase_if(m_reselects, [this, liftingOnly](const Reselect& entry) {
    if (liftingOnly && entry.lifting == nullptr && IsRoutineRunning(entry.handle)) return false;
    StopRoutine(entry.handle);
    return true;
  });
}

// [SECTION] helpers

bool TubeSelectionView::IsAnimatedTarget(const TubeViewBase* tube) const {
  return std::any_of(m_animatedTubesTo.begin(), m_animatedTubesTo.end(),
                     [tube](const Ref<TubeViewBase>& target) { return target.Get() == tube; });
}

TubeViewBase* TubeSelectionView::ViewAt(int modelIndex) const {
  const LevelView* level = m_level.Get();
  if (level == nullptr) return nullptr;
  for (const Ref<TubeViewBase>& view : level->Tubes()) {
    if (view != nullptr && view->ModelIndex() == modelIndex) return view.Get();
  }
  return nullptr;
}

void TubeSelectionView::MarkDone(int modelIndex) {
  if (std::find(m_doneTubes.begin(), m_doneTubes.end(), modelIndex) == m_doneTubes.end()) m_doneTubes.push_back(modelIndex);
}

bool TubeSelectionView::IsDoneTube(int modelIndex) const {
  const ModelController* models = m_modelController.Get();
  const TubeController* rules = m_tubeController.Get();
  if (models == nullptr || rules == nullptr) return false;
  const auto& tubes = models->Level().Tubes();
  return modelIndex >= 0 && static_cast<std::size_t>(modelIndex) < tubes.size() &&
         std::find(m_doneTubes.begin(), m_doneTubes.end(), modelIndex) != m_doneTubes.end() &&
         rules->IsFilled(tubes[static_cast<std::size_t>(modelIndex)]);
}

TubeModel& TubeSelectionView::LevelTube(const TubeViewBase& view) const {
  ModelController* models = m_modelController.Get();
  if (models == nullptr) throw std::logic_error("TubeSelectionView has no model controller");
  auto& tubes = models->Level().Tubes();
  const int index = view.ModelIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= tubes.size()) throw IndexOutOfRange();
  return tubes[static_cast<std::size_t>(index)];
}

TubeController& TubeSelectionView::Rules() const {
  TubeController* rules = m_tubeController.Get();
  if (rules == nullptr) throw std::logic_error("TubeSelectionView has no tube controller");
  return *rules;
}

}  // namespace vials
