#pragma once
// TubeController: the rules of the puzzle — which tube may be picked up, whether a top segment
// may go onto another tube, the move itself, when a tube is complete, and the win test.

#include <utility>

#include "core/level_model.h"
#include "core/level_source.h"
#include "platform/scene/component.h"
#include "platform/base/event.h"

namespace vials {

class TubeController : public Component {
 public:
  // the current level's owner (the model controller)
  const Ref<LevelSource>& ModelController() const { return m_modelController; }
  void SetModelController(Ref<LevelSource> controller) { m_modelController = std::move(controller); }

  // Whether the level's tube at this model index holds a segment. The tube view passes its
  // ModelIndex. An index outside the level is an index-out-of-range error.
  bool CanSelect(int modelIndex) const;

  // Whether the top segment of `from` may go onto `to`.
  bool CanMoveSegment(const TubeModel* from, const TubeModel* to) const;

  // Moves the top segment without testing the rule; returns snapshots of both tubes as they
  // stand right after the move (source first).
  std::pair<TubeModel, TubeModel> MoveSegment(TubeModel* from, TubeModel* to);

  // Full to capacity with segments identical in colour to the bottom one.
  bool IsFilled(const TubeModel& tube) const;

  // Raises TubesFilled when the number of complete tubes equals the level's target.
  void CheckAllTubesFilled();

  // raised when the level is won
  Event<> TubesFilled;

 private:
  LevelModel& CurrentLevel() const;

  Ref<LevelSource> m_modelController;
};

}  // namespace vials
