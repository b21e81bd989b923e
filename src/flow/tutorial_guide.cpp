#include "flow/tutorial_guide.h"

namespace vials {

namespace {

LevelModel CopyOf(const LevelModel& level) {
  LevelModel copy;
  copy.SetTubeSegmentsCount(level.TubeSegmentsCount());
  copy.SetTargetTubes(level.TargetTubes());
  copy.Tubes() = level.Tubes();
  return copy;
}

}  // namespace

std::optional<TutorialStep> TutorialGuide::Next(const LevelModel& level, const TubeController& rules, int lifted) {
  const auto& tubes = level.Tubes();
  const int count = static_cast<int>(tubes.size());
  m_solver.Solve(level, STATE_BUDGET, m_result);
  const bool planned = m_result.status == SolveStatus::Solved;
  if (planned && m_result.moves.empty()) return std::nullopt;  // won
  const std::optional<SolveMove> plan = planned ? std::optional(m_result.moves.front()) : std::nullopt;
  // A filled tube takes no more taps: it is never pointed at.
  auto playable = [&](int tube) { return !rules.IsFilled(tubes[static_cast<std::size_t>(tube)]); };
  auto legal = [&](int from, int to) {
    return from != to && playable(to) && rules.CanMoveSegment(&tubes[static_cast<std::size_t>(from)], &tubes[static_cast<std::size_t>(to)]);
  };

  if (lifted >= 0 && lifted < count) {
    if (plan && plan->from == lifted) return TutorialStep{TutorialStep::Kind::Pour, plan->to};
    std::optional<int> any;
    for (int to = 0; to < count; ++to) {
      if (!legal(lifted, to)) continue;
      if (LeadsOn(level, lifted, to)) return TutorialStep{TutorialStep::Kind::Pour, to};
      if (!any) any = to;
    }
    if (any) return TutorialStep{TutorialStep::Kind::Pour, *any};
    // The lifted tube can go nowhere: a tap on another one lifts that one instead.
  }
  if (plan) return TutorialStep{TutorialStep::Kind::Lift, plan->from};
  for (int from = 0; from < count; ++from) {
    if (!playable(from) || tubes[static_cast<std::size_t>(from)].Segments().empty()) continue;
    for (int to = 0; to < count; ++to) {
      if (legal(from, to)) return TutorialStep{TutorialStep::Kind::Lift, from};
    }
  }
  return std::nullopt;
}

bool TutorialGuide::LeadsOn(const LevelModel& level, int from, int to) {
  LevelModel after = CopyOf(level);
  auto& tubes = after.Tubes();
  TubeModel& source = tubes[static_cast<std::size_t>(from)];
  tubes[static_cast<std::size_t>(to)].Segments().push_back(source.Segments().back());
  source.Segments().pop_back();
  m_solver.Solve(after, STATE_BUDGET, m_result);
  // A move that wins the level leads on as well as one that leaves a line to the win.
  return m_result.status == SolveStatus::Solved || m_result.status == SolveStatus::Won;
}

}  // namespace vials
