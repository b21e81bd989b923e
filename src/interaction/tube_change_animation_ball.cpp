/*
 * Plays a ball's move with temporary balls, one for the flight and another for the drop. Each of
 * these two phases finds the source ball, creates its copy, awaits a single motion routine and
 * then removes the copy. The copies are listed in m_segmentsAnimated from creation to removal, so
 * that CleanUp can destroy those whose phase was stopped halfway. The motions started here look up
 * the ball's node again for each step, so a ball destroyed in flight is no longer moved while the
 * routine runs out.
 */
#include "interaction/tube_change_animation_ball.h"

#include <algorithm>
#include <cmath>

#include "interaction/scene_object_extensions.h"
#include "platform/base/errors.h"
#include "platform/scene/time.h"

namespace vials {

namespace {
constexpr float FRONT_Z = -1.0F;
// How round a flight's corners are, world units.
constexpr float CORNER_RADIUS = 0.6F;

// The node a flying ball moves: its Root's; none once it is destroyed.
Node* BallNode(const Ref<TubeSegmentViewBase>& ball) {
  // The result is a plain pointer, good only until the next wait; the motion loops therefore call
  // this again for each step instead of keeping it.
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
  // A slot that holds another kind of view ends the phase unanimated, whereas an index outside the
  // slots throws.
  if (source == nullptr) co_return;
  const Vector3 start = TopPoint(*from);
  const Vector3 end = TopPoint(*to);

  Ref<TubeSegmentViewBase> ball = CreateBall(start, *source);
  if (ball == nullptr) co_return;
  // Has to come before the flight is set up, because both MoveAlong and MoveParabollic take the z
  // they hold from the ball's node.
  BringSegmentToFront(*ball);
  // Hidden only once the copy exists: when no template is set, the phase has already ended and the
  // real ball stays visible.
  if (SceneObject* sourceRoot = source->Root().Get()) sourceRoot->SetActive(false);

  // The planned route also serves two tubes of one column; the straight and curved motions below
  // are used only without a level view.
  if (const LevelView* level = m_levelView.Get()) {
    const BoardSpace space = MakeBoardSpace(BoardGlasses(*level), PictureBox(GetScene()));
    const std::vector<Vector2> corners = PlanFlight(space, start.XY(), end.XY(), m_ballRadius);
    const Node* node = BallNode(ball);
    Routine flight = MoveAlong(FlightPath(corners, CORNER_RADIUS), node != nullptr ? node->WorldPosition().z : start.z, ball);
    co_await flight;
  } else if (math::Approximately(start.x, end.x)) {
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
  // The landing slot comes from the caller and must be a real slot of the target; -1, for
  // instance, throws.
  if (segmentToIndex < 0 || static_cast<std::size_t>(segmentToIndex) >= to->Segments().size()) throw IndexOutOfRange();
  const TubeSegmentViewBase* slot = to->Segments()[static_cast<std::size_t>(segmentToIndex)].Get();
  const SceneObject* slotRoot = slot != nullptr ? slot->Root().Get() : nullptr;
  if (slotRoot == nullptr) co_return;
  // The slot's rest height rather than where its node happens to be: a lift still running on a
  // ball that has just left the tube may have carried the hidden slot up.
  const Node* slotParent = slotRoot->GetNode().Parent();
  // Slots are spaced evenly from their parent's origin: with a segment height of 1, slot 2 rests
  // at local y 2, which the parent then turns into a world height.
  const Vector3 rest{0.0F, to->SegmentHeight() * static_cast<float>(segmentToIndex), 0.0F};
  const float landing = slotParent != nullptr ? slotParent->TransformPoint(rest).y : rest.y;

  // This ball is not brought to the front: it keeps the z of the target's top, as the drop changes
  // only its height.
  Ref<TubeSegmentViewBase> ball = CreateBall(TopPoint(*to), *source);
  if (ball == nullptr) co_return;
  const float speed = m_selectAnimation != nullptr ? m_selectAnimation->VerticalSpeed() : m_verticalSpeed;
  Routine drop = SceneObjectExtensions::MoveVertically(ball->Root(), landing, speed, m_dropEasing);
  co_await drop;
  RemoveBall(ball);
}

void TubeChangeAnimationBall::CleanUp() {
  // Destroys the balls directly, since RemoveBall would erase from the list this loop is walking.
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
  // Written as negated comparisons so that NaN counts as instant too; a zero distance must never
  // reach the division below.
  const bool instant = !(distance > 0.0F) || !(m_horizontalSpeed > 0.0F) || !std::isfinite(m_horizontalSpeed);
  float fraction = 0.0F;
  for (;;) {
    // Progress is measured against the straight distance: at speed 5 over 10 units, a frame of
    // 0.02 s adds 0.01, so the flight lasts about 2 s however high the arc.
    fraction = instant ? 1.0F : fraction + Time::DeltaTime() * m_horizontalSpeed / distance;
    const float t = math::Clamp01(fraction);
    // Two blends and a blend between them give the quadratic curve; at t = 0.5 the point is a
    // quarter start, half control point and a quarter end.
    const Vector2 a = Vector2::Lerp(start, control, t);
    const Vector2 b = Vector2::Lerp(control, end, t);
    const Vector2 p = Vector2::Lerp(a, b, t);
    UpdatePosition(BallNode(segment), {p.x, p.y, z});
    co_await NextFrame{};
    // Tested after the wait, so the arrival is shown for a frame before the caller removes the
    // ball.
    if (fraction >= 1.0F) {
      // Sets the z of `to` as well, which the flight had replaced with the ball's own.
      UpdatePosition(BallNode(segment), to);
      co_return;
    }
  }
}

Vector3 TubeChangeAnimationBall::TopPoint(const TubeViewBase& view) const {
  const Node* top = view.Top();
  Vector3 point = top != nullptr ? top->WorldPosition() : view.GetNode().WorldPosition();
  const LevelView* level = m_levelView.Get();
  if (level == nullptr) return point;
  // A tube of a lower row has its top just under the row above: a ball there keeps under the
  // glass standing over it.
  const float keep = m_ballRadius + 0.06F;
  // The tube's own glass is left out, and each glass is tested against the height already lowered
  // by those before it. For a top at y 5 and a keep of 0.51, a glass bottom at 5.2 lowers the
  // point to 4.69, while one at 6 leaves it at 5.
  for (const Box& glass : BoardGlasses(*level, &view)) {
    const bool over = glass.left < point.x + keep && glass.right > point.x - keep;
    if (over && glass.bottom > point.y - keep && glass.bottom < point.y + keep + 2.0F * m_ballRadius) {
      point.y = std::min(point.y, glass.bottom - keep);
    }
  }
  return point;
}

Routine TubeChangeAnimationBall::MoveAlong(FlightPath path, float z, Ref<TubeSegmentViewBase> segment) {
  const float length = path.Length();
  const bool instant = !(length > 0.0F) || !(m_horizontalSpeed > 0.0F) || !std::isfinite(m_horizontalSpeed);
  // A path of 60 units at speed 5 would take 12 s; with a limit of 10 s the speed rises to 6. The
  // small floor keeps the division finite when the limit is zero or negative.
  const float speed = instant ? 0.0F : std::max(m_horizontalSpeed, length / std::max(1e-3F, m_maxFlightSeconds));
  float travelled = 0.0F;
  for (;;) {
    // Capped at the length, so the last step lands exactly on the path's end and needs no
    // correction after the wait.
    travelled = instant ? length : std::min(length, travelled + speed * Time::DeltaTime());
    const Vector2 p = path.At(travelled);
    UpdatePosition(BallNode(segment), {p.x, p.y, z});
    co_await NextFrame{};
    if (travelled >= length) co_return;
  }
}

// The arc only heads for this point and passes below it: two tops at 4 give a control height of
// 4.5 and a highest point of 4.25. Falling from 6 to 3 gives 6.5, and rising from 2 to 6 gives 8.
// The lift is a share of the world heights, so shifting the whole board up or down changes the
// arcs.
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
  // Callers take null as the sign to end their phase without animating.
  if (!m_segmentTemplate) return nullptr;
  TubeSegmentViewBase* ball = GetScene().Instantiate(m_segmentTemplate, position, Quaternion::Identity());
  // the colour the moved ball was shown in
  MeshRenderer* renderer = source.Renderer().Get();
  // The drop reads this colour again from the source's slot, hidden since the flight, so that slot
  // must keep its colour until the backward phase has begun.
  if (renderer != nullptr) ball->SetColor(renderer->GetMaterial().color);
  m_segmentsAnimated.emplace_back(ball);
  return ball;
}

void TubeChangeAnimationBall::RemoveBall(const Ref<TubeSegmentViewBase>& ball) {
  auto found = std::find(m_segmentsAnimated.begin(), m_segmentsAnimated.end(), ball);
  // The ball may be missing here if CleanUp has emptied the list in the meantime.
  if (found != m_segmentsAnimated.end()) m_segmentsAnimated.erase(found);
  if (ball == nullptr) return;
  SceneObject* root = ball->Root().Get();
  (root != nullptr ? *root : ball->Object()).Destroy();
}

}  // namespace vials
