#pragma once
// Plays a solver's answer through the move rules alone, as a player's taps would, and says what
// is wrong with it (empty when it wins the level with its last move).

#include <set>
#include <string>
#include <vector>

#include "core/tube_controller.h"
#include "solver/solver.h"

namespace vials::testing {

// The smallest owner of a level that the move rules can be wired to.
class ReplayLevel : public Component, public LevelSource {
 public:
  LevelModel& Level() override { return level; }
  LevelModel level;
};

inline LevelModel CopyLevel(const LevelModel& source) {
  LevelModel copy;
  copy.SetTubeSegmentsCount(source.TubeSegmentsCount());
  copy.SetTargetTubes(source.TargetTubes());
  for (const TubeModel& tube : source.Tubes()) copy.Tubes().push_back(tube.Clone());
  return copy;
}

struct WinCounter {
  int wins = 0;
  void OnFilled() { ++wins; }
};

inline std::string ReplayProblem(const LevelModel& start, const std::vector<SolveMove>& moves) {
  ReplayLevel owner;
  owner.level = CopyLevel(start);
  TubeController rules;
  rules.SetModelController(&owner);
  WinCounter counter;
  rules.TubesFilled.Subscribe<&WinCounter::OnFilled>(&counter);
  const int& wins = counter.wins;
  auto& tubes = owner.level.Tubes();
  std::set<int> filledByMove;  // no longer tapped
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const auto [from, to] = moves[i];
    const std::string at = "move " + std::to_string(i) + " [" + std::to_string(from) + "," + std::to_string(to) + "]";
    const int count = static_cast<int>(tubes.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return at + ": no such pair of tubes";
    if (filledByMove.count(from) != 0 || filledByMove.count(to) != 0) return at + ": touches a tube already filled";
    if (!rules.CanSelect(from)) return at + ": the source cannot be picked up";
    TubeModel& source = tubes[static_cast<std::size_t>(from)];
    TubeModel& target = tubes[static_cast<std::size_t>(to)];
    if (!rules.CanMoveSegment(&source, &target)) return at + ": refused by the move rule";
    const auto [after, filled] = rules.MoveSegment(&source, &target);
    if (rules.IsFilled(filled)) {
      filledByMove.insert(to);
      rules.CheckAllTubesFilled();
      if (wins > 0 && i + 1 < moves.size()) return at + ": won before the last move";
    }
  }
  if (moves.empty()) {
    int filled = 0;
    for (const TubeModel& tube : tubes) filled += rules.IsFilled(tube) ? 1 : 0;
    return filled == start.TargetTubes() ? "" : "no moves, and the level is not won";
  }
  return wins == 1 ? "" : "the last move does not win";
}

}  // namespace vials::testing
