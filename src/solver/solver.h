#pragma once
// Solver: decides whether a level can still be won, and how.
//
// The win is the game's own: a move fills its target and the number of filled tubes (full to
// capacity, every segment identical in colour) reaches TargetTubes. The answer is a list of the
// game's one-segment moves, each one the move rules accept in turn; a tube that a move has filled
// is never touched again, since the player can no longer tap it.
//
// The search is a depth-first walk over pours (a source's top run, as much as fits), tried in
// the order a player would: moves that fill a tube, then moves onto the same colour, then moves
// into an empty tube. States are remembered by a key of a few machine words and a hash that
// ignores the order of tubes of one capacity, so permutations and interchangeable empty tubes
// count once. Everything
// the walk needs lives in the Solver and is kept from call to call: after the first calls a
// solve allocates only when a level needs more room than any before it. That makes it cheap to
// call repeatedly, from the frame loop with a small budget or at generation time.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/level_model.h"

namespace vials {

enum class SolveStatus {
  Solved,      // `moves` wins the level
  Unsolvable,  // every reachable state was searched
  Unknown,     // the state budget ran out first, or the level is beyond what the search represents
};

// "solved", "unsolvable", "unknown"
std::string_view SolveStatusName(SolveStatus status);

// One move of the game: the top segment of tube `from` onto tube `to` (model indices).
struct SolveMove {
  int from = 0;
  int to = 0;
  friend bool operator==(const SolveMove&, const SolveMove&) = default;
};

struct SolveResult {
  SolveStatus status = SolveStatus::Unknown;
  std::vector<SolveMove> moves;  // when solved; empty for a level already won
  std::int64_t states = 0;       // distinct states visited, the start included
};

class Solver {
 public:
  // Enough for every generated level (the generator proves its layouts with it); a hand-made
  // level that needs more is answered unknown.
  static constexpr std::int64_t DEFAULT_STATE_BUDGET = 2'000'000;

  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;
  Solver(Solver&&) noexcept;
  Solver& operator=(Solver&&) noexcept;

  SolveResult Solve(const LevelModel& level, std::int64_t stateBudget = DEFAULT_STATE_BUDGET);
  // The same, into `result`, whose move list keeps its capacity.
  void Solve(const LevelModel& level, std::int64_t stateBudget, SolveResult& result);

  // The same walk in slices, for the frame loop: Begin takes the level (a copy of what it needs:
  // the level may change afterwards), and each Continue walks at most `stateBudget` more states.
  // Continue answers Unknown while the walk goes on, then Solved or Unsolvable once, with the
  // states of every slice counted in `result`. Begin and Solve start a new walk; a level the
  // search cannot represent is answered Unknown by the first Continue, which ends the walk.
  void Begin(const LevelModel& level);
  void Continue(std::int64_t stateBudget, SolveResult& result);
  // Whether a walk begun is still going (Continue has more to do).
  bool Walking() const;

 private:
  // Walks until the states visited reach `stateLimit` or the walk ends.
  void Walk(std::int64_t stateLimit, SolveResult& result);

  struct Workspace;
  std::unique_ptr<Workspace> m_work;
};

}  // namespace vials
