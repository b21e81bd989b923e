#pragma once
// BenchMoves: the moves `vials play --bench-frames` plays, so that every frame it measures has a
// move in flight and every run with one seed measures the same work. It plays the solver's
// winning line of the board as it stands, one move at a time, through the pointer as a player
// taps them, the next one as soon as the last has landed; once the level is won it starts the
// level again (as a level chosen in the cheat panel starts) and plays on. A line that no longer
// fits the board (a tap that missed) is worked out again from the board as it is.
//
// The window calls Frame at the start of every frame; a test calls it the same way before each
// headless step.

#include <cstdint>
#include <vector>

#include "solver/solver.h"

namespace vials {

class GameScene;
class InputSystem;

class BenchMoves {
 public:
  // The seed a benchmark runs with unless --seed names another.
  static constexpr std::uint64_t DEFAULT_SEED = 1;

  // One move tapped: source and target by model index, in the frame whose step delivers it.
  struct Move {
    std::int64_t frame = 0;
    int from = 0;
    int to = 0;
    friend bool operator==(const Move&, const Move&) = default;
  };

  BenchMoves(GameScene& game, InputSystem& input) : m_game(game), m_input(input) {}

  // At the start of frame `frame` (from 1), before the scene steps: the taps it makes are
  // delivered in that frame's step.
  void Frame(std::int64_t frame);

  // every move tapped so far, in order
  const std::vector<Move>& Moves() const { return m_moves; }
  // how often the won level was started again
  int Restarts() const { return m_restarts; }

 private:
  // The next move of the line that the rules take now; the line is worked out again when it is
  // spent or no longer fits. None when the board has no move left to win it.
  const SolveMove* NextMove();
  bool Tap(int tube);
  void Restart();

  GameScene& m_game;
  InputSystem& m_input;
  Solver m_solver;
  SolveResult m_line;
  std::size_t m_next = 0;  // in m_line.moves
  std::vector<Move> m_moves;
  int m_restarts = 0;
};

}  // namespace vials
