#pragma once
// PlayerAidsController: what helps a player who asks for it, and what keeps an attempt across a
// relaunch.
//
// - Undo: every step of the attempt (moves, the extra tube) is kept in order; the undo button
//   takes the last move back while no move is in flight (in the liquid game the last pour,
//   all the layers it moved). A move that filled a tube is a floor:
//   nothing before it can be taken back, so a burst tube stays done. The extra tube stays when
//   moves before it are taken back (it was granted for the attempt, not for a move).
// - Analysis: whenever the board changes, the solver walks it in the background, a bounded
//   number of states a frame, so no frame stalls. A won path found is the plan: the hint shows
//   its first move, and following the hint keeps the rest of the plan, so the hints lead to the
//   win without a new search. The plan pours as the liquid game does (a run, as much as fits),
//   so a hint followed there is a whole pour: the plan's moves it made, one a layer. A board proven lost (or with no move left) asks the owner for the
//   stuck dialog once the moves in flight have landed.
// - Resume: the steps of an attempt at a generated level are stored (one write a step) and
//   replayed onto the saved layout at the next game start.
//
// Trace lines: "hint" ({"from","to"}, both null when no plan was found or the board is already
// won) when the hint is shown, "stuck" ({"reason": "no-moves" | "unsolvable"}) when the dialog
// opens.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/tube_controller.h"
#include "flow/hint_marks_view.h"
#include "generation/model_controller.h"
#include "generation/saved_play.h"
#include "interaction/tube_selection_view.h"
#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "presentation/level_view.h"
#include "solver/solver.h"

namespace vials {

class PlayerAidsController : public Component {
 public:
  // Enough for a board of 12 tubes of 6 to be searched in well under a frame's work (see
  // bench_hint_search); a board that needs more is searched over several frames.
  static constexpr std::int64_t STATES_PER_FRAME = 20'000;
  // A search gives up (no hint, no stuck dialog) after as many states as a layout's proof.
  static constexpr std::int64_t STATE_LIMIT = Solver::DEFAULT_STATE_BUDGET;

  // editor references
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }
  void SetTubeController(Ref<vials::TubeController> controller) { m_tubeController = std::move(controller); }
  void SetTubeSelectionView(Ref<vials::TubeSelectionView> view) { m_selection = std::move(view); }
  void SetLevelView(Ref<vials::LevelView> view) { m_levelView = std::move(view); }
  void SetHintMarks(Ref<HintMarksView> marks) { m_marks = std::move(marks); }
  void SetUndoButton(Ref<Button> button) { m_undoButton = std::move(button); }
  void SetHintButton(Ref<Button> button) { m_hintButton = std::move(button); }
  void SetAddButton(Ref<Toggle> toggle) { m_addButton = std::move(toggle); }
  void SetStatesPerFrame(std::int64_t states) { m_statesPerFrame = states; }
  Button* UndoButton() const { return m_undoButton.Get(); }
  Button* HintButton() const { return m_hintButton.Get(); }

  // Asked, when the board is lost, to show the stuck dialog; answers whether it did (not while
  // another dialog is open: then it is asked again a frame later).
  std::function<bool(std::string_view reason)> OnStuck;

  // [SECTION] the flow's calls
  // A level has started (any start: next, restart, level choice, reset, game switch): the
  // attempt begins empty and, for a generated level, the stored steps go. Tutorial levels store
  // nothing and leave what is stored alone.
  void OnLevelStarted(int levelNumber, bool tutorial);
  // The steps stored for `levelNumber`, when a relaunch should resume them. None when nothing
  // is stored or it belongs to another level; a damaged value is reported once and reads as
  // an attempt without steps (the level starts from its saved layout).
  std::optional<SavedPlay> StoredPlay(int levelNumber) const;
  // Plays `play` onto the current level without animation, through the move rules as a tap
  // meets them, so every list play stores comes back whole. A step they refuse (only an older
  // game stored one) is reported, and the steps before it are the attempt.
  struct Replayed {
    std::vector<PlayStep> steps;  // the steps played
    std::size_t floor = 0;        // after the last move that filled a tube
    bool tubeAdded = false;
  };
  Replayed Replay(const SavedPlay& play) const;
  // After the views were built for a replayed attempt: it becomes the attempt, undo included.
  void OnLevelResumed(int levelNumber, Replayed replayed);
  // An extra tube was added and the board rebuilt.
  void OnTubeAdded();
  // The level is won: the aids rest until the next start, and a generated level's steps go.
  void OnLevelWon();

  // [SECTION] the aids
  bool CanUndo() const;
  // Takes the last move back; false when it cannot now.
  bool Undo();
  // Shows the next move of the plan, now or once the search has found it.
  void ShowHint();
  bool HintShown() const;

  // for tests and the scene's dump
  const std::vector<PlayStep>& Steps() const { return m_steps; }
  std::size_t UndoFloor() const { return m_floor; }
  // the moves that win from the board as it is now; empty until the search has found them
  const std::vector<SolveMove>* Plan() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnMoved(int from, int to);
  void UndoPressed() { Undo(); }
  void BoardChanged();
  void StoreSteps() const;
  void Search();
  void TryShowHint();
  void CheckStuck();
  bool HasUsefulMove() const;
  bool MovesInFlight() const;
  void RefreshButtons();

  // editor references
  Ref<vials::ModelController> m_modelController;
  Ref<vials::TubeController> m_tubeController;
  Ref<vials::TubeSelectionView> m_selection;
  Ref<vials::LevelView> m_levelView;
  Ref<HintMarksView> m_marks;
  Ref<Button> m_undoButton;
  Ref<Button> m_hintButton;
  Ref<Toggle> m_addButton;
  std::int64_t m_statesPerFrame = STATES_PER_FRAME;

  // the attempt
  bool m_playing = false;  // between a level start and its win
  int m_levelNumber = 0;
  bool m_store = false;    // a generated level: its steps are stored
  std::vector<PlayStep> m_steps;
  std::size_t m_floor = 0;  // steps below this index cannot be taken back

  // the search over the board as it is now
  std::uint64_t m_board = 0;          // counts the board's changes
  std::uint64_t m_searched = ~0ULL;   // the board the search is (or was) about
  enum class Verdict { Searching, Won, Lost, Unknown };
  Verdict m_verdict = Verdict::Unknown;
  Solver m_solver;
  SolveResult m_result;
  std::vector<SolveMove> m_plan;  // from the board as it is now, when the verdict is Won
  bool m_hintWanted = false;
  std::uint64_t m_stuckShownFor = ~0ULL;  // the board the stuck dialog was shown for

  Ref<vials::TubeSelectionView> m_subscribedSelection;
  Ref<Button> m_subscribedUndo;
  Ref<Button> m_subscribedHint;
};

}  // namespace vials
