#pragma once
// TubeSelectionView: turns taps on tube views into moves. It keeps the selection (the source of
// the next move), asks the move rules whether a move is allowed, applies it to the level model
// at once, and plays it through a move routine of its own; routines of successive moves run
// side by side. With whole runs (the liquid game) one tap pair moves the source's whole top run
// of one colour, as much of it as fits: one model move a segment, each checked by the rules and
// each raising Moved, played as one animated move. Each move queues a snapshot of its target as
// it stood right after the move, and the target's view shows the queued snapshots strictly in
// move order. A move that fills its target starts the burst as it lands and stops listening to
// that tube; once no move animates any more and some move filled a tube, the move rules check
// whether the level is won. Once no move is in flight, a tube reacts to taps exactly when it is
// not filled.
//
// Kept taps. A tube the animation holds (both tubes of a pour until it lets them go) cannot
// act on a tap at once; the last such tap is kept and acted on the frame the animation frees
// that tube, as if it came then: it selects the tube, or names it as the target of the lifted
// tube. A tap on another tube cancels it; so does a change of the lifted tube meanwhile.
//
// Views catching up out of order. A tube that is still the target of a running move can become
// the source of a newer move (through a refused second tap). Then the newer move's source
// refresh may run before the older move's target refresh, which would put a stale state on
// screen. So every state a move produces carries the move's sequence number, and a view is
// only ever set up with a state newer than the one it shows; the fill test looks only at a
// state that was actually shown. The last state of each tube is always shown, since every
// running move offers both of its states, so once the moves are over the views show the model.
// The fill test also wants the state shown to be the tube's latest: a tube filled by one move
// and emptied again by a newer one must not stop reacting to taps.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "core/level_model.h"
#include "core/tube_controller.h"
#include "generation/model_controller.h"
#include "interaction/tube_change_animation.h"
#include "interaction/tube_explosion_controller.h"
#include "interaction/tube_select_animations.h"
#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"
#include "presentation/level_view.h"
#include "presentation/selection_control.h"
#include "presentation/tube_views.h"

namespace vials {

class TubeSelectionView : public Component, public SelectionControl {
 public:
  // editor references
  void SetLevel(Ref<LevelView> level) { m_level = std::move(level); }
  void SetModelController(Ref<ModelController> controller) { m_modelController = std::move(controller); }
  void SetTubeController(Ref<TubeController> controller) { m_tubeController = std::move(controller); }
  void SetChangeAnimation(Ref<TubeChangeAnimation> animation) { m_changeAnimation = std::move(animation); }
  void SetSelectAnimation(Ref<TubeSelectAnimation> animation) { m_selectAnimation = std::move(animation); }
  void SetExplosionController(Ref<TubeExplosionController> controller) { m_explosionController = std::move(controller); }

  // Subscribes to the Selected event of every view of the level but those of done tubes: a
  // board built again (a relaunch, an extra tube) keeps its burst tubes done.
  void Enable() override;
  // Stops every move routine, the reselect routine and both animations, and unsubscribes from
  // the views. The level model keeps every move already tapped.
  void Disable() override;

  // raised on every tap that changes the selection or starts a move
  Event<> Selected;
  // raised for every model move a tap makes (one a segment), once the level model holds it:
  // source and target by model index
  Event<int, int> Moved;

  // Whether a tap pair moves the source's whole top run that fits (the liquid game) rather than
  // one segment.
  bool MovesWholeRuns() const { return m_wholeRuns; }
  void SetMovesWholeRuns(bool wholeRuns) { m_wholeRuns = wholeRuns; }

  // Takes a move back: the top `count` segments of model tube `to` go back onto `from`, played
  // like one move of their own, without a burst and without the move rules (the state it
  // restores was one the rules made). A lifted tube is let go first. False, and nothing
  // changes, while a move is in flight, when `to` holds fewer than `count` segments or either
  // index is no tube.
  bool TakeBack(int from, int to, int count = 1);

  // Done tubes: filled by a move of this attempt (and full still). They take no taps; a tube full
  // from the start is not done, it may be poured from. A new attempt forgets them; a resumed one
  // marks again those its replayed moves filled, before its views are built.
  void ForgetDoneTubes() { m_doneTubes.clear(); }
  void MarkDone(int modelIndex);
  bool IsDoneTube(int modelIndex) const;

  // the selected tube, the source of the next move; none when nothing is selected
  TubeViewBase* SelectedTube() const { return m_from.Get(); }
  // moves whose animation is still running (a pour of several segments is one)
  int MovesInFlight() const { return static_cast<int>(m_routines.size()); }
  // the tube a kept tap waits for; none when no tap is kept
  TubeViewBase* KeptTap() const { return m_kept.tube.Get(); }

 protected:
  // A kept tap whose tube has been freed is acted on.
  void LateUpdate() override;

 private:
  // A state of one tube produced by a move, tagged with the move's sequence number.
  struct TubeChange {
    TubeModel model;
    std::uint64_t version = 0;
  };
  struct MoveRoutine {
    std::uint64_t move = 0;  // the move's sequence number
    RoutineHandle handle;
  };

  void OnTubeSelected(TubeViewBase* tube);
  // A tap on a tube that is free to act on it.
  void HandleTap(TubeViewBase* tube);
  bool Busy(const TubeViewBase* tube) const;
  // Moves up to `limit` segments of one colour (fewer when the run is shorter or, unless
  // `takeBack`, the rules stop it); returns how many moved, each model move recorded in `moved`.
  int MoveSegments(TubeViewBase* from, TubeViewBase* to, TubeModel* fromModel, TubeModel* toModel, int limit,
                   bool takeBack = false);
  // `takeBack`: an undo, which fills no tube and so never bursts one.
  Routine MoveSegmentRoutine(TubeMove move, TubeModel fromModel, bool takeBack);
  // The target shows the oldest state queued for it; true when that state fills it (and it bursts).
  bool Land(const Ref<TubeViewBase>& to, int key, bool takeBack);
  TubeViewBase* ViewAt(int modelIndex) const;
  void ReselectTube(TubeViewBase* unselectTube, TubeViewBase* selectTube);
  Routine ReselectTubeRoutine(Ref<TubeViewBase> unselectTube, Ref<TubeViewBase> selectTube, std::uint64_t id);
  // Stops whatever lift is running on `tube`, the reselect's or the select animation's own.
  void StopLiftsOn(const TubeViewBase& tube);
  // Stops every reselect routine, or (`liftingOnly`) those that are lifting.
  void StopReselect(bool liftingOnly = false);

  // The burst, and the tube stops reacting to taps.
  void OnTubeFilled(TubeViewBase& tube, const TubeModel& state);
  void StopListening(TubeViewBase& tube);
  bool IsDone(const TubeViewBase& view) const { return IsDoneTube(view.ModelIndex()); }
  // Step out of the lists of moves in flight.
  void EndMoveRoutine(std::uint64_t move, int key);
  MoveRoutine* FindRoutine(std::uint64_t move);
  // Sets `view` up with `state` unless it already shows a newer state; true when it did.
  bool ShowState(TubeViewBase& view, const TubeModel& state, std::uint64_t version);
  bool IsAnimatedTarget(const TubeViewBase* tube) const;
  TubeModel& LevelTube(const TubeViewBase& view) const;
  TubeController& Rules() const;

  // editor references
  Ref<LevelView> m_level;
  Ref<ModelController> m_modelController;
  Ref<TubeController> m_tubeController;
  Ref<TubeChangeAnimation> m_changeAnimation;
  Ref<TubeSelectAnimation> m_selectAnimation;
  Ref<TubeExplosionController> m_explosionController;

  std::vector<int> m_doneTubes;  // model indices, see IsDoneTube
  bool m_wholeRuns = false;

  // selection
  Ref<TubeViewBase> m_from;  // none when nothing is selected
  // The last tap on a held tube, with the selection it was made over.
  struct Kept {
    Ref<TubeViewBase> tube;
    Ref<TubeViewBase> from;
  };
  Kept m_kept;
  Ref<TubeViewBase> m_to;    // the second tapped tube while that tap is handled; none between taps
  // Reselects in flight: a newer one replaces a lifting one, but one still lowering its tube runs
  // on to the slot, so that a quick third tap never leaves a ball in mid-air.
  struct Reselect {
    std::uint64_t id = 0;
    RoutineHandle handle;
    Ref<TubeViewBase> lifting;  // the tube it is lifting; none while it lowers
  };
  std::vector<Reselect> m_reselects;
  std::uint64_t m_reselectCount = 0;

  // moves in flight
  std::deque<MoveRoutine> m_routines;           // in start order
  std::vector<Ref<TubeViewBase>> m_animatedTubesTo;  // one entry per running move not landed yet: its target
  std::map<int, std::deque<TubeChange>> m_modelChanges;  // by the target view's object id, oldest first
  std::map<int, std::uint64_t> m_shownVersions;   // by view object id: the newest state it shows
  std::map<int, std::uint64_t> m_latestVersions;  // by view object id: the last move that changed its tube
  std::uint64_t m_moveCount = 0;                 // sequence number of the last move tapped
  bool m_filledUnchecked = false;  // a shown state filled a tube since the last completion check
};

}  // namespace vials
