/*
 * Decides tube moves on the models, where the last segment in a tube's list is its top, and tests
 * the level for a win. CanSelect and CanMoveSegment only answer questions; MoveSegment changes
 * both tubes without asking them or checking for a win, so its caller does both.
 */
#include "core/tube_controller.h"

#include <stdexcept>

#include "platform/base/errors.h"

namespace vials {

LevelModel& TubeController::CurrentLevel() const {
  LevelSource* source = m_modelController.Get();
  if (source == nullptr) throw std::logic_error("TubeController has no model controller");
  return source->Level();
}

bool TubeController::CanSelect(int modelIndex) const {
  const auto& tubes = CurrentLevel().Tubes();
  if (modelIndex < 0 || static_cast<std::size_t>(modelIndex) >= tubes.size()) throw IndexOutOfRange();
  return !tubes[static_cast<std::size_t>(modelIndex)].Segments().empty();
}

bool TubeController::CanMoveSegment(const TubeModel* from, const TubeModel* to) const {
  if (from == nullptr) throw ArgumentNullError("from");
  if (to == nullptr) throw ArgumentNullError("to");
  if (from->Segments().empty()) return false;
  if (to->Segments().empty()) return true;  // an empty tube takes any colour
  // With a target of 4, a tube holding 4 segments refuses here, while one holding 3 goes on to the
  // colour test.
  if (static_cast<int>(to->Segments().size()) >= to->SegmentTargetCount()) return false;
  return ColorsMatch(from->Segments().back().Color(), to->Segments().back().Color());
}

std::pair<TubeModel, TubeModel> TubeController::MoveSegment(TubeModel* from, TubeModel* to) {
  if (from == nullptr) throw ArgumentNullError("from");
  if (to == nullptr) throw ArgumentNullError("to");
  if (from->Segments().empty()) throw IndexOutOfRange();
  // Copied before pop_back, which destroys the element that back() refers to.
  TubeSegmentModel moved = from->Segments().back();
  from->Segments().pop_back();
  to->Segments().push_back(moved);
  return {from->Clone(), to->Clone()};
}

bool TubeController::IsFilled(const TubeModel& tube) const {
  const auto& segments = tube.Segments();
  // The loop reads front() only when there is a segment, so an empty tube is no danger there.
  if (static_cast<int>(segments.size()) != tube.SegmentTargetCount()) return false;
  for (const auto& segment : segments) {
    if (!ColorsIdentical(segment.Color(), segments.front().Color())) return false;
  }
  return true;
}

void TubeController::CheckAllTubesFilled() {
  int filled = 0;
  for (const auto& tube : CurrentLevel().Tubes()) {
    if (IsFilled(tube)) ++filled;
  }
  // An exact match, not "at least": with a target of 3, neither 2 nor 4 complete tubes raise the
  // event. Nothing remembers a win, so a repeated call on the same state raises it again.
  if (filled == CurrentLevel().TargetTubes()) TubesFilled.Raise();
}

}  // namespace vials
