#include "flow/player_aids_controller.h"

#include "generation/app_settings.h"
#include "platform/base/log.h"
#include "platform/base/trace.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// With 5 tubes, 0 to 4 pass while -1 and 5 fail.
bool InRange(int index, const LevelModel& level) {
  return index >= 0 && static_cast<std::size_t>(index) < level.Tubes().size();
}

}  // namespace

// [SECTION] lifecycle

void PlayerAidsController::OnEnable() {
  // The objects subscribed to are kept apart from the settable references, so OnDisable reaches
  // the same ones after a reference has been replaced.
  m_subscribedSelection = m_selection;
  m_subscribedUndo = m_undoButton;
  m_subscribedHint = m_hintButton;
  if (vials::TubeSelectionView* selection = m_subscribedSelection.Get()) {
    selection->Moved.Subscribe<&PlayerAidsController::OnMoved>(this);
  }
  if (Button* undo = m_subscribedUndo.Get()) undo->Clicked.Subscribe<&PlayerAidsController::UndoPressed>(this);
  if (Button* hint = m_subscribedHint.Get()) hint->Clicked.Subscribe<&PlayerAidsController::ShowHint>(this);
}

void PlayerAidsController::OnDisable() {
  if (vials::TubeSelectionView* selection = m_subscribedSelection.Get()) {
    selection->Moved.Unsubscribe<&PlayerAidsController::OnMoved>(this);
  }
  if (Button* undo = m_subscribedUndo.Get()) undo->Clicked.Unsubscribe<&PlayerAidsController::UndoPressed>(this);
  if (Button* hint = m_subscribedHint.Get()) hint->Clicked.Unsubscribe<&PlayerAidsController::ShowHint>(this);
  m_subscribedSelection = nullptr;
  m_subscribedUndo = nullptr;
  m_subscribedHint = nullptr;
}

void PlayerAidsController::Update() {
  if (HintMarksView* marks = m_marks.Get(); marks != nullptr && marks->Shown()) {
    const vials::TubeSelectionView* selection = m_selection.Get();
    // The source's arrow is hidden while the selected tube is the one it marks.
    marks->SetSourceVisible(selection == nullptr || selection->SelectedTube() != marks->From());
  }
  if (m_playing) {
    // Search goes first, so a verdict reached in this frame can be used by the two calls after it.
    Search();
    TryShowHint();
    CheckStuck();
  }
  RefreshButtons();
}

// [SECTION] the flow's calls

void PlayerAidsController::OnLevelStarted(int levelNumber, bool tutorial) {
  m_playing = true;
  m_levelNumber = levelNumber;
  m_store = !tutorial;
  m_steps.clear();
  m_floor = 0;
  m_hintWanted = false;
  // What is stored always belongs to a generated level: a tutorial (even one played over a
  // damaged level number) leaves it for that level's next start.
  if (m_store) AppSettings::ClearCurrentMoves();
  BoardChanged();
}

std::optional<SavedPlay> PlayerAidsController::StoredPlay(int levelNumber) const {
  const vials::ModelController* models = m_modelController.Get();
  if (models == nullptr || models->IsTutorial(levelNumber)) return std::nullopt;
  const std::string text = AppSettings::CurrentMoves();
  if (text.empty()) return std::nullopt;
  std::optional<SavedPlay> play = ReadSavedPlay(text);
  if (!play) {
    Log::Warning("resume: the stored moves are damaged; level " + std::to_string(levelNumber) +
                 " starts from its saved layout");
    // Damaged text gives a play without steps instead of nothing, so the caller still gets this
    // level to resume, from its saved layout.
    return SavedPlay{levelNumber, {}};
  }
  // Moves of another level cannot be replayed on this one.
  if (play->level != levelNumber) return std::nullopt;
  return play;
}

PlayerAidsController::Replayed PlayerAidsController::Replay(const SavedPlay& play) const {
  Replayed out;
  vials::ModelController* models = m_modelController.Get();
  vials::TubeController* rules = m_tubeController.Get();
  if (models == nullptr || rules == nullptr) return out;
  LevelModel& level = models->Level();
  vials::TubeSelectionView* selection = m_selection.Get();
  if (selection != nullptr) selection->ForgetDoneTubes();
  for (std::size_t i = 0; i < play.steps.size(); ++i) {
    const PlayStep& step = play.steps[i];
    bool played = false;
    if (step.kind == PlayStep::Kind::AddTube) {
      // the toggle's tube, and every one the cheat gave
      models->AddEmptyTube();
      out.tubeAdded = true;
      played = true;
    } else if (InRange(step.from, level) && InRange(step.to, level) && step.from != step.to) {
      TubeModel& from = level.Tubes()[static_cast<std::size_t>(step.from)];
      TubeModel& to = level.Tubes()[static_cast<std::size_t>(step.to)];
      // The rules alone, as a tap is taken: a tube whose filling move was still in flight could
      // be moved out of, and that move was stored.
      if (rules->CanMoveSegment(&from, &to)) {
        rules->MoveSegment(&from, &to);
        played = true;
      }
    }
    if (!played) {
      // Only an older game stored such a list: what came before the misfit is kept.
      Log::Warning("resume: step " + std::to_string(i + 1) + " of " + std::to_string(play.steps.size()) +
                   " stored for level " + std::to_string(play.level) + " ([" + std::to_string(step.from) + "," +
                   std::to_string(step.to) + "]) does not fit its board; the level resumes after the " +
                   std::to_string(i) + " before it");
      return out;
    }
    out.steps.push_back(step);
    if (step.kind == PlayStep::Kind::Move && rules->IsFilled(level.Tubes()[static_cast<std::size_t>(step.to)])) {
      out.floor = out.steps.size();
      if (selection != nullptr) selection->MarkDone(step.to);
    }
  }
  return out;
}

void PlayerAidsController::OnLevelResumed(int levelNumber, Replayed replayed) {
  m_playing = true;
  m_levelNumber = levelNumber;
  m_store = true;
  m_steps = std::move(replayed.steps);
  m_floor = replayed.floor;
  m_hintWanted = false;
  // The extra tube was taken in this attempt: the toggle shows it as it was left, on and inert.
  if (Toggle* add = m_addButton.Get(); add != nullptr && replayed.tubeAdded) {
    add->SetIsOnWithoutNotify(true);
    add->SetInteractable(false);
  }
  BoardChanged();
}

void PlayerAidsController::OnTubeAdded() {
  if (!m_playing) return;
  m_steps.push_back(PlayStep::AddTube());
  StoreSteps();
  BoardChanged();
}

void PlayerAidsController::OnLevelWon() {
  m_playing = false;
  m_hintWanted = false;
  if (HintMarksView* marks = m_marks.Get()) marks->Hide();
  // A relaunch from the congratulations builds the level afresh, as it always has.
  if (m_store) AppSettings::ClearCurrentMoves();
}

// [SECTION] the aids

bool PlayerAidsController::CanUndo() const {
  if (!m_playing || MovesInFlight()) return false;
  // Looks for a move above the floor; added tubes do not count. With a floor of 2 and the steps
  // move, move, add tube, there is nothing to undo.
  for (std::size_t i = m_steps.size(); i > m_floor; --i) {
    if (m_steps[i - 1].kind == PlayStep::Kind::Move) return true;
  }
  return false;
}

bool PlayerAidsController::Undo() {
  if (!CanUndo()) return false;
  vials::TubeSelectionView* selection = m_selection.Get();
  if (selection == nullptr) return false;
  // The last move; an extra tube taken after it stays.
  std::size_t index = m_steps.size();
  while (m_steps[index - 1].kind != PlayStep::Kind::Move) --index;
  const PlayStep move = m_steps[index - 1];
  // A pour is one step a layer, and the same move again right after a pour cannot follow it
  // (it poured all that fitted): the run of equal steps is the pour, taken back whole.
  std::size_t first = index - 1;
  if (selection->MovesWholeRuns()) {
    while (first > m_floor && m_steps[first - 1] == move) --first;
  }
  if (!selection->TakeBack(move.from, move.to, static_cast<int>(index - first))) return false;
  m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(first), m_steps.begin() + static_cast<std::ptrdiff_t>(index));
  StoreSteps();
  BoardChanged();
  return true;
}

void PlayerAidsController::ShowHint() {
  if (!m_playing) return;
  // The wish is only noted; if the search is still running, Update answers it once there is a
  // verdict.
  m_hintWanted = true;
  TryShowHint();
}

bool PlayerAidsController::HintShown() const {
  const HintMarksView* marks = m_marks.Get();
  return marks != nullptr && marks->Shown();
}

const std::vector<SolveMove>* PlayerAidsController::Plan() const {
  // Null unless the verdict is for the present board and is a win; an empty plan means the board
  // is already won.
  return m_searched == m_board && m_verdict == Verdict::Won ? &m_plan : nullptr;
}

// [SECTION] board changes

void PlayerAidsController::OnMoved(int from, int to) {
  if (!m_playing) return;
  m_steps.push_back(PlayStep::Move(from, to));
  const vials::ModelController* models = m_modelController.Get();
  const vials::TubeController* rules = m_tubeController.Get();
  if (models != nullptr && rules != nullptr && InRange(to, models->Level()) &&
      rules->IsFilled(models->Level().Tubes()[static_cast<std::size_t>(to)])) {
    // A move that fills a tube closes off undo for itself and everything before it.
    m_floor = m_steps.size();
  }
  StoreSteps();
  // The player took the plan's next move: the rest of the plan still wins, and keeping it is
  // what makes following the hints end in a win.
  if (Plan() != nullptr && !m_plan.empty() && m_plan.front() == SolveMove{from, to}) {
    m_plan.erase(m_plan.begin());
    ++m_board;
    // Moving both numbers together keeps the verdict. With board and search at 7 they go to 8 and
    // no new search starts, while BoardChanged would leave the search at 7 and force one.
    m_searched = m_board;
    m_hintWanted = false;
    if (HintMarksView* marks = m_marks.Get()) marks->Hide();
    return;
  }
  BoardChanged();
}

void PlayerAidsController::BoardChanged() {
  // A new number alone makes the old result stale; Search notices the difference and begins again.
  // A waiting hint wish is kept and is answered for the new board.
  ++m_board;
  m_plan.clear();
  m_verdict = Verdict::Unknown;
  if (HintMarksView* marks = m_marks.Get()) marks->Hide();
}

void PlayerAidsController::StoreSteps() const {
  if (m_store) AppSettings::SetCurrentMoves(WriteSavedPlay({m_levelNumber, m_steps}));
}

// [SECTION] the search

void PlayerAidsController::Search() {
  const vials::ModelController* models = m_modelController.Get();
  if (models == nullptr) return;
  if (m_searched != m_board) {
    m_solver.Begin(models->Level());
    m_searched = m_board;
    m_verdict = Verdict::Searching;
    m_plan.clear();
  }
  if (m_verdict != Verdict::Searching) return;
  m_solver.Continue(m_statesPerFrame, m_result);
  switch (m_result.status) {
    case SolveStatus::Solved:
      m_plan = m_result.moves;
      m_verdict = Verdict::Won;
      break;
    case SolveStatus::Won:  // nothing left to play: no hint, and never stuck
      m_plan.clear();
      m_verdict = Verdict::Won;
      break;
    case SolveStatus::Unsolvable:
      m_verdict = Verdict::Lost;
      break;
    case SolveStatus::Unknown:
      if (!m_solver.Walking() || m_result.states >= STATE_LIMIT) m_verdict = Verdict::Unknown;
      break;
  }
}

void PlayerAidsController::TryShowHint() {
  if (!m_hintWanted || m_searched != m_board || m_verdict == Verdict::Searching) return;
  m_hintWanted = false;
  const vials::ModelController* models = m_modelController.Get();
  const vials::TubeController* rules = m_tubeController.Get();
  const vials::LevelView* view = m_levelView.Get();
  // A won board with no move left to play shows no move, as a board without a plan does.
  if (m_verdict == Verdict::Won && !m_plan.empty() && models != nullptr && rules != nullptr && view != nullptr) {
    const SolveMove next = m_plan.front();
    const LevelModel& level = models->Level();
    const auto& views = view->Tubes();
    // The plan is the board's; a move the rules refuse would be a fault, never a hint.
    const bool legal = InRange(next.from, level) && InRange(next.to, level) &&
                       rules->CanMoveSegment(&level.Tubes()[static_cast<std::size_t>(next.from)],
                                             &level.Tubes()[static_cast<std::size_t>(next.to)]) &&
                       static_cast<std::size_t>(std::max(next.from, next.to)) < views.size();
    TubeViewBase* from = legal ? views[static_cast<std::size_t>(next.from)].Get() : nullptr;
    TubeViewBase* to = legal ? views[static_cast<std::size_t>(next.to)].Get() : nullptr;
    if (from != nullptr && to != nullptr) {
      if (HintMarksView* marks = m_marks.Get()) marks->Show(*from, *to);
      if (Trace::Enabled()) Trace::Emit("hint", {{"from", next.from}, {"to", next.to}});
      return;
    }
    Log::Warning("hint: the plan does not fit the board; searching again");
    BoardChanged();
    m_hintWanted = true;
    return;
  }
  if (Trace::Enabled()) Trace::Emit("hint", {{"from", nullptr}, {"to", nullptr}});
}

void PlayerAidsController::CheckStuck() {
  // Waits for moves in flight to land, and reports a given board at most once.
  if (m_stuckShownFor == m_board || m_searched != m_board || m_verdict != Verdict::Lost || MovesInFlight()) return;
  const std::string_view reason = HasUsefulMove() ? "unsolvable" : "no-moves";
  // The board is marked as reported only if the callback accepts; otherwise it is asked again on
  // the next frame.
  if (!OnStuck || !OnStuck(reason)) return;
  m_stuckShownFor = m_board;
  if (Trace::Enabled()) Trace::Emit("stuck", {{"reason", std::string(reason)}});
}

bool PlayerAidsController::HasUsefulMove() const {
  const vials::ModelController* models = m_modelController.Get();
  const vials::TubeController* rules = m_tubeController.Get();
  if (models == nullptr || rules == nullptr) return false;
  const auto& tubes = models->Level().Tubes();
  const vials::TubeSelectionView* selection = m_selection.Get();
  for (const TubeModel& from : tubes) {
    // a done tube takes no tap; one full from the start may still be poured from
    const int index = static_cast<int>(&from - tubes.data());
    if (from.Segments().empty() || (selection != nullptr ? selection->IsDoneTube(index) : rules->IsFilled(from))) continue;
    for (const TubeModel& to : tubes) {
      if (&from != &to && rules->CanMoveSegment(&from, &to)) return true;
    }
  }
  return false;
}

bool PlayerAidsController::MovesInFlight() const {
  const vials::TubeSelectionView* selection = m_selection.Get();
  // Without a selection view nothing counts as in flight.
  return selection != nullptr && selection->MovesInFlight() > 0;
}

void PlayerAidsController::RefreshButtons() {
  // Only a change is set: a button's look changes with it, and an unchanged frame is not drawn.
  auto set = [](Button* button, bool interactable) {
    if (button != nullptr && button->Interactable() != interactable) button->SetInteractable(interactable);
  };
  set(m_undoButton.Get(), CanUndo());
  set(m_hintButton.Get(), m_playing);
}

}  // namespace vials
