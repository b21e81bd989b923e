#include "flow/hint_marks_view.h"

#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace vials {

namespace {
constexpr double PERIOD = 0.9;  // seconds of one bob
constexpr float ROW_APART = 2.0F;  // world units: a tube this much higher stands in a row above
}  // namespace

void HintMarksView::Show(TubeViewBase& from, TubeViewBase& to) {
  m_from = &from;
  m_to = &to;
  m_shownAt = Time::Elapsed();
  for (SpriteRenderer* mark : {m_sourceMark.Get(), m_targetMark.Get()}) {
    if (mark != nullptr) mark->Object().SetActive(true);
  }
  LateUpdate();
}

void HintMarksView::Hide() {
  m_from = nullptr;
  m_to = nullptr;
  for (SpriteRenderer* mark : {m_sourceMark.Get(), m_targetMark.Get()}) {
    if (mark != nullptr) mark->Object().SetActive(false);
  }
}

void HintMarksView::LateUpdate() {
  if (!Shown()) {
    // A tube that went (a new level, a rebuilt board) takes its marks with it.
    if (m_from != nullptr || m_to != nullptr || (m_sourceMark && m_sourceMark->Object().ActiveSelf())) Hide();
    return;
  }
  const auto phase = static_cast<float>(std::fmod(Time::Elapsed() - m_shownAt, PERIOD) / PERIOD);
  if (SpriteRenderer* source = m_sourceMark.Get(); source != nullptr && source->Object().ActiveSelf() != m_sourceVisible) {
    source->Object().SetActive(m_sourceVisible);
  }
  Place(m_sourceMark.Get(), m_from.Get(), phase);
  // The target's arrow moves half a beat later: the eye goes from the one to the other.
  Place(m_targetMark.Get(), m_to.Get(), std::fmod(phase + 0.5F, 1.0F));
}

bool HintMarksView::TubeAbove(const TubeViewBase& tube) const {
  const LevelView* level = m_level.Get();
  const SceneObject* own = tube.Root().Get();
  if (level == nullptr || own == nullptr) return false;
  const Vector3 here = own->GetNode().WorldPosition();
  for (const Ref<TubeViewBase>& view : level->Tubes()) {
    const TubeViewBase* other = view.Get();
    const SceneObject* root = other != nullptr ? other->Root().Get() : nullptr;
    if (root == nullptr || other == &tube) continue;
    const Vector3 there = root->GetNode().WorldPosition();
    // A row above (rows stand several units apart; a lifted neighbour rises less), in the
    // arrow's column.
    if (there.y - here.y > ROW_APART && std::abs(there.x - here.x) < m_size.x) return true;
  }
  return false;
}

void HintMarksView::Place(SpriteRenderer* mark, const TubeViewBase* tube, float phase) {
  if (mark == nullptr || tube == nullptr) return;
  const Node* top = tube->Top();
  Vector3 at = top != nullptr ? top->WorldPosition() : tube->GetNode().WorldPosition();
  const auto wave = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
  at.y += m_clearance + m_bob * wave;
  if (TubeAbove(*tube)) at.y -= m_size.y * UNDER_ROW_DROP;
  at.z = -1.0F;  // over the tubes and whatever flies between them
  mark->GetNode().SetWorldPosition(at);
  const float pulse = 1.0F + 0.08F * wave;
  mark->SetSize({m_size.x * pulse, m_size.y * pulse});
}

}  // namespace vials
