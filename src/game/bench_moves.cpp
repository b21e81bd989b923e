#include "game/bench_moves.h"

#include <string>

#include "core/event_trace.h"
#include "core/events.h"
#include "core/level_model.h"
#include "core/tube_controller.h"
#include "game/game_scene.h"
#include "generation/app_settings.h"
#include "generation/model_controller.h"
#include "interaction/tube_selection_view.h"
#include "platform/input/input_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// Frame 1 lays the board out; the first move is tapped in the frame after.
constexpr std::int64_t FIRST_MOVE_FRAME = 2;

TubeController* FindTubeController(Scene& scene) {
  for (Node* root : scene.Roots()) {
    if (auto* rules = root->Object().GetComponentInChildren<TubeController>()) return rules;
  }
  return nullptr;
}

}  // namespace

void BenchMoves::Frame(std::int64_t frame) {
  if (frame < FIRST_MOVE_FRAME || m_game.Selection().MovesInFlight() > 0) return;
  const SolveMove* move = NextMove();
  if (move == nullptr) {
    // Won (or, never on a line of the solver's, past winning): the same level from its start.
    Restart();
    move = NextMove();
    if (move == nullptr) return;
  }
  const SolveMove played = *move;
  ++m_next;
  // The liquid game pours the whole run that fits: the line's next moves of that pour go with it.
  if (m_game.Selection().MovesWholeRuns()) {
    while (m_next < m_line.moves.size() && m_line.moves[m_next] == played) ++m_next;
  }
  if (Tap(played.from) && Tap(played.to)) m_moves.push_back({frame, played.from, played.to});
}

const SolveMove* BenchMoves::NextMove() {
  TubeController* rules = FindTubeController(m_game.GetScene());
  if (rules == nullptr) return nullptr;
  LevelModel& level = m_game.Models().Level();
  auto fits = [&] {
    if (m_next >= m_line.moves.size()) return false;
    const SolveMove& move = m_line.moves[m_next];
    auto& tubes = level.Tubes();
    const auto count = static_cast<int>(tubes.size());
    return move.from >= 0 && move.to >= 0 && move.from < count && move.to < count &&
           rules->CanMoveSegment(&tubes[static_cast<std::size_t>(move.from)], &tubes[static_cast<std::size_t>(move.to)]);
  };
  if (!fits()) {
    m_solver.Solve(level, Solver::DEFAULT_STATE_BUDGET, m_line);
    m_next = 0;
    if (m_line.status != SolveStatus::Solved || !fits()) return nullptr;
  }
  return &m_line.moves[m_next];
}

bool BenchMoves::Tap(int tube) {
  SceneObject* target = m_game.ResolveTarget("tube:" + std::to_string(tube));
  if (target == nullptr) return false;
  const auto centre = HitAreaCentre(m_game.GetScene(), *target, m_input.FrameWidth(), m_input.FrameHeight());
  if (!centre) return false;
  m_input.Click(*centre);
  return true;
}

void BenchMoves::Restart() {
  // The level chosen again, as the cheat panel chooses one: a completion still waiting and its
  // congratulations go with the board that was won.
  SelectLevelEvent again(AppSettings::LevelNumber());
  RaiseTraced(again);
  ++m_restarts;
  m_line = {};
  m_next = 0;
}

}  // namespace vials
