#pragma once
// SavedPlay: what the player has done in the current attempt at a generated level, so that a
// relaunch can rebuild the board exactly: the level's number and, in order, every move made and
// every extra tube taken since its saved starting layout. Moves refer to tubes by model index; an
// extra tube is appended at the end, so earlier indices never change.
//
// Stored as a small JSON text, {"level":N,"steps":[[from,to],...,"tube",...]}.

#include <optional>
#include <string>
#include <vector>

namespace vials {

struct PlayStep {
  enum class Kind { Move, AddTube };
  Kind kind = Kind::Move;
  int from = 0;  // a move's source and target, by model index
  int to = 0;
  friend bool operator==(const PlayStep&, const PlayStep&) = default;

  static PlayStep Move(int from, int to) { return {Kind::Move, from, to}; }
  static PlayStep AddTube() { return {Kind::AddTube, 0, 0}; }
};

struct SavedPlay {
  int level = 0;
  std::vector<PlayStep> steps;
  friend bool operator==(const SavedPlay&, const SavedPlay&) = default;
};

std::string WriteSavedPlay(const SavedPlay& play);
// None when the text is not a saved play (any malformed part: the whole is refused).
std::optional<SavedPlay> ReadSavedPlay(const std::string& text);

}  // namespace vials
