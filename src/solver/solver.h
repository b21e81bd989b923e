#pragma once
// Solver: decides whether a level can still be won, and how.
//
// The win is the game's own: a move fills its target and the number of filled tubes (full to
// capacity, every segment identical in colour) then equals TargetTubes. The answer is a list of
// the game's one-segment moves, each one the move rules accept in turn; a tube that a move has
// filled is never touched again, since the player can no longer tap it. A level that already
// has TargetTubes filled tubes is answered Won: there is nothing to play.
//
// The search is a depth-first walk over pours (a source's top run, as much as fits), tried in
// the order a player would: moves that fill a tube, then moves onto the same colour, then moves
// into an empty tube. While no tube is over its capacity or full without a move having filled
// it (so in every generated level), such pours reach every win that single moves reach; where
// one is, pours of every smaller amount are tried as well, since a win counted to the exact
// target may need a full tube broken or a run split. States are remembered by a key of a few
// machine words and a hash that ignores the order of tubes of one capacity, so permutations and
// interchangeable empty tubes count once. Everything the walk needs lives in the Solver and is
// kept from call to call: after the first calls a solve allocates only when a level needs more
// room than any before it, and never more than DEFAULT_BYTE_BUDGET. That makes it cheap to call
// repeatedly, from the frame loop with a small budget or at generation time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/level_model.h"

namespace vials {

enum class SolveStatus {
  Solved,      // `moves` wins the level
  Won,         // the level is won as it stands: enough tubes are full, and no move is needed
  Unsolvable,  // every reachable state was searched
  Unknown,     // the state or byte budget ran out first, or the level is beyond what the search represents
};

// "solved", "won", "unsolvable", "unknown"
std::string_view SolveStatusName(SolveStatus status);

// One move of the game: the top segment of tube `from` onto tube `to` (model indices).
struct SolveMove {
  int from = 0;
  int to = 0;
  friend bool operator==(const SolveMove&, const SolveMove&) = default;
};

struct SolveResult {
  SolveStatus status = SolveStatus::Unknown;
  std::vector<SolveMove> moves;  // when solved (never empty then); otherwise empty
  std::int64_t states = 0;       // distinct states visited, the start included
};

class Solver {
 public:
  // Enough for every generated level (the generator proves its layouts with it); a hand-made
  // level that needs more is answered unknown.
  static constexpr std::int64_t DEFAULT_STATE_BUDGET = 2'000'000;
  // The most bytes a walk's storage of states (the states seen, the walk's stack and the moves
  // listed on it) may hold at once, its growth included; a walk that needs more is answered
  // unknown. Generated levels need a small part of it; a hand-made level of many long tubes
  // reaches it long before the state budget.
#if defined(__EMSCRIPTEN__)
  static constexpr std::size_t DEFAULT_BYTE_BUDGET = std::size_t{32} << 20U;  // the page's heap is small
#else
  static constexpr std::size_t DEFAULT_BYTE_BUDGET = std::size_t{64} << 20U;
#endif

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
  // Continue answers Unknown while the walk goes on, then Solved, Won or Unsolvable once, with the
  // states of every slice counted in `result`. Begin and Solve start a new walk; a level the
  // search cannot represent is answered Unknown by the first Continue, which ends the walk.
  void Begin(const LevelModel& level);
  void Continue(std::int64_t stateBudget, SolveResult& result);
  // Whether a walk begun is still going (Continue has more to do).
  bool Walking() const;

  // The bytes of that storage held now (kept from walk to walk), and the most held at once since
  // the solver was made: never above DEFAULT_BYTE_BUDGET.
  std::size_t Bytes() const;
  std::size_t PeakBytes() const;

 private:
  // Walks until the states visited reach `stateLimit` or the walk ends.
  void Walk(std::int64_t stateLimit, SolveResult& result);

  struct Workspace;
  std::unique_ptr<Workspace> m_work;
};

}  // namespace vials
