#pragma once
// TutorialGuide: which tube the tutorial points at next, from the board as it stands and the
// tube the player has lifted, whatever the player did before. With a tube lifted it is a tube
// that tube can go to (one from which the level can still be won, when there is one); with
// none, a tube to lift that leads on (the first move of a winning line). The boards it is asked
// about are the tutorial's few tubes, so each question is answered by a whole search at once.

#include <optional>

#include "core/level_model.h"
#include "core/tube_controller.h"
#include "solver/solver.h"

namespace vials {

struct TutorialStep {
  enum class Kind { Lift, Pour };
  Kind kind = Kind::Lift;
  int tube = 0;  // model index
  friend bool operator==(const TutorialStep&, const TutorialStep&) = default;
};

class TutorialGuide {
 public:
  // States searched per question: far more than a tutorial board has.
  static constexpr std::int64_t STATE_BUDGET = 20'000;

  // `lifted`: the lifted tube's model index, or -1. None when the level is won, or when no tube
  // can be moved at all.
  std::optional<TutorialStep> Next(const LevelModel& level, const TubeController& rules, int lifted);

 private:
  // Whether the level can still be won (or is) after the move; false when the search gave up.
  bool LeadsOn(const LevelModel& level, int from, int to);

  Solver m_solver;
  SolveResult m_result;
};

}  // namespace vials
