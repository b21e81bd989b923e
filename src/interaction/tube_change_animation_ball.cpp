#include "interaction/tube_change_animation_ball.h"

#include <algorithm>
#include <cmath>

#include "interaction/scene_object_extensions.h"
#include "platform/base/errors.h"
#include "platform/scene/time.h"

namespace vials {

namespace {
constexpr float FRONT_Z = -1.0F;

// The node a flying ball moves: its Root's; none once it is destroyed.
Node* BallNode(const Ref<TubeSegmentViewBase>& ball) {
  if (ball == nullptr) return nullptr;
  SceneObject* root = ball->Root().Get();
  return root != nullptr ? &root->GetNode() : &ball->GetNode();
}
}  // namespace

Routine TubeChangeAnimationBall::MoveTubeForwardRoutine(TubeMove /*move*/) {
  co_await NextFrame{};
}

Routine TubeChangeAnimationBall::MoveSegmentRoutine(TubeMove move) {
  const Ref<TubeViewBase> from = move.from;
  const Ref<TubeViewBase> to = move.to;
  const int segmentFromIndex = move.fromIndex;
  if (from == nullptr || to == nullptr) co_return;
  TubeSegmentViewBall* source = SourceBall(*from, segmentFromIndex);
  if (source == nullptr) co_return;
  const Node* fromTop = from->Top();
  const Node* toTop = to->Top();
  const Vector3 start = fromTop != nullptr ? fromTop->WorldPosition() : from->GetNode().WorldPosition();
  const Vector3 end = toTop != nullptr ? toTop->WorldPosition() : to->GetNode().WorldPosition();

  Ref<TubeSegmentViewBase> ball = CreateBall(start, *source);
  if (ball == nullptr) co_return;
  BringSegmentToFront(*ball);
  if (SceneObject* sourceRoot = source->Root().Get()) sourceRoot->SetActive(false);

  if (math::Approximately(start.x, end.x)) {
    Routine flight = SceneObjectExtensions::MoveVertically(ball->Root(), end.y, m_verticalSpeed);
    co_await flight;
  } else {
    Routine flight = MoveParabollic(start, end, ball);
    co_await flight;
  }
  RemoveBall(ball);
}

Routine TubeChangeAnimationBall::MoveTubeBackwardRoutine(TubeMove move, int landingSlot) {
  const Ref<TubeViewBase> from = move.from;
  const Ref<TubeViewBase> to = move.to;
  const int segmentFromIndex = move.fromIndex;
  const int segmentToIndex = landingSlot;
  if (from == nullptr || to == nullptr) co_return;
  TubeSegmentViewBall* source = SourceBall(*from, segmentFromIndex);
  if (source == nullptr) co_return;
  if (segmentToIndex < 0 || static_cast<std::size_t>(segmentToIndex) >= to->Segments().size()) throw IndexOutOfRange();
  const TubeSegmentViewBase* slot = to->Segments()[static_cast<std::size_t>(segmentToIndex)].Get();
  const SceneObject* slotRoot = slot != nullptr ? slot->Root().Get() : nullptr;
  if (slotRoot == nullptr) co_return;
  // The slot's rest height rather than where its node happens to be: a lift still running on a
  // ball that has just left the tube may have carried the hidden slot up.
  const Node* slotParent = slotRoot->GetNode().Parent();
  const Vector3 rest{0.0F, to->SegmentHeight() * static_cast<float>(segmentToIndex), 0.0F};
  const float landing = slotParent != nullptr ? slotParent->TransformPoint(rest).y : rest.y;

  const Node* toTop = to->Top();
  Ref<TubeSegmentViewBase> ball = CreateBall(toTop != nullptr ? toTop->WorldPosition() : to->GetNode().WorldPosition(), *source);
  if (ball == nullptr) co_return;
  const float speed = m_selectAnimation != nullptr ? m_selectAnimation->VerticalSpeed() : m_verticalSpeed;
  Routine drop = SceneObjectExtensions::MoveVertically(ball->Root(), landing, speed, m_dropEasing);
  co_await drop;
  RemoveBall(ball);
}

void TubeChangeAnimationBall::CleanUp() {
  for (const Ref<TubeSegmentViewBase>& ball : m_segmentsAnimated) {
    if (ball == nullptr) continue;
    SceneObject* root = ball->Root().Get();
    (root != nullptr ? *root : ball->Object()).Destroy();
  }
  m_segmentsAnimated.clear();
}

void TubeChangeAnimationBall::BringSegmentToFront(TubeSegmentViewBase& segment) {
  SceneObject* root = segment.Root().Get();
  Node& node = root != nullptr ? root->GetNode() : segment.GetNode();
  const Vector3 p = node.WorldPosition();
  node.SetWorldPosition({p.x, p.y, FRONT_Z});
}

Routine TubeChangeAnimationBall::MoveParabollic(Vector3 from, Vector3 to, Ref<TubeSegmentViewBase> segment) {
  const Vector2 start = from.XY();
  const Vector2 end = to.XY();
  const Vector2 control = CalculatePeak(from, to);
  const Node* startNode = BallNode(segment);
  const float z = startNode != nullptr ? startNode->WorldPosition().z : from.z;
  const float distance = Vector3::Distance(from, to);
  const bool instant = !(distance > 0.0F) || !(m_horizontalSpeed > 0.0F) || !std::isfinite(m_horizontalSpeed);
  float fraction = 0.0F;
  for (;;) {
    fraction = instant ? 1.0F : fraction + Time::DeltaTime() * m_horizontalSpeed / distance;
    const float t = math::Clamp01(fraction);
    const Vector2 a = Vector2::Lerp(start, control, t);
    const Vector2 b = Vector2::Lerp(control, end, t);
    const Vector2 p = Vector2::Lerp(a, b, t);
    UpdatePosition(BallNode(segment), {p.x, p.y, z});
    co_await NextFrame{};
    if (fraction >= 1.0F) {
      UpdatePosition(BallNode(segment), to);
      co_return;
    }
  }
}

Vector2 TubeChangeAnimationBall::CalculatePeak(const Vector3& from, const Vector3& to) {
  const float x = (from.x + to.x) * 0.5F;
  if (from.y > to.y) return {x, from.y + from.y / 12.0F};
  if (math::Approximately(from.y, to.y)) return {x, to.y + from.y * 0.125F};
  return {x, to.y + (from.y + to.y) * 0.25F};
}

void TubeChangeAnimationBall::UpdatePosition(Node* node, const Vector3& position) {
  if (node != nullptr && !node->IsDestroyed()) node->SetWorldPosition(position);
}

TubeSegmentViewBall* TubeChangeAnimationBall::SourceBall(const TubeViewBase& from, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= from.Segments().size()) throw IndexOutOfRange();
  return dynamic_cast<TubeSegmentViewBall*>(from.Segments()[static_cast<std::size_t>(index)].Get());
}

TubeSegmentViewBase* TubeChangeAnimationBall::CreateBall(const Vector3& position, TubeSegmentViewBall& source) {
  if (!m_segmentTemplate) return nullptr;
  TubeSegmentViewBase* ball = GetScene().Instantiate(m_segmentTemplate, position, Quaternion::Identity());
  // the colour the moved ball was shown in
  MeshRenderer* renderer = source.Renderer().Get();
  if (renderer != nullptr) ball->SetColor(renderer->GetMaterial().color);
  m_segmentsAnimated.emplace_back(ball);
  return ball;
}

void TubeChangeAnimationBall::RemoveBall(const Ref<TubeSegmentViewBase>& ball) {
  auto found = std::find(m_segmentsAnimated.begin(), m_segmentsAnimated.end(), ball);
  if (found != m_segmentsAnimated.end()) m_segmentsAnimated.erase(found);
  if (ball == nullptr) return;
  SceneObject* root = ball->Root().Get();
  (root != nullptr ? *root : ball->Object()).Destroy();
}

}  // namespace vials
