/*
 * Runs the pouring visuals from per-frame updates and routines. The detector turns a change of
 * tilt into one Begin or End call on a stream it creates from a template. The stream's routines
 * share its target position: one grows the line, one drains it and one places the splash. The tube
 * part is independent and only turns the liquid nodes it is given.
 */
#include "interaction/liquid_effects.h"

#include <cmath>

#include "platform/input/capsule_collider.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace vials {

namespace {
constexpr float RAD_TO_DEGREE_FACTOR = 57.29578F;
}  // namespace

// [SECTION] Stream

void Stream::Awake() {
  _lineRenderer = Object().GetComponent<LineRenderer>();
  _splashParticle = Object().GetComponentInChildren<ParticleSystem>(true);
  // Where it was made, until Start: never a line to the world's origin in its first frame.
  if (LineRenderer* line = _lineRenderer.Get()) {
    line->SetPosition(0, GetNode().WorldPosition());
    line->SetPosition(1, GetNode().WorldPosition());
  }
}

void Stream::Start() {
  if (LineRenderer* line = _lineRenderer.Get()) {
    const Vector3 here = GetNode().WorldPosition();
    line->SetPosition(0, here);
    line->SetPosition(1, here);
  }
}

void Stream::Begin() {
  // This handle is not kept, so End stops only the growth and the splash goes on being updated
  // while the stream drains.
  StartRoutine(UpdateParticle());
  _pourRoutine = StartRoutine(BeginPour());
}

void Stream::End() {
  // Left running, the growth routine would put the top back at the node every frame and the stream
  // could not drain.
  if (_pourRoutine) StopRoutine(_pourRoutine);
  _pourRoutine = StartRoutine(EndPour());
}

Routine Stream::BeginPour() {
  while (Object().ActiveInHierarchy()) {
    _targetPosition = FindEndpoint();
    if (LineRenderer* line = _lineRenderer.Get()) {
      line->SetPosition(0, GetNode().WorldPosition());
      // The target is looked up anew each frame, so the tip follows moving colliders. A full drop
      // of 2 units takes about 1.14 seconds.
      line->SetPosition(1, Vector3::MoveTowards(line->Position(1), _targetPosition, GROW_SPEED * Time::DeltaTime()));
    }
    co_await NextFrame{};
  }
}

Routine Stream::EndPour() {
  // The top falls after the bottom, at the same speed, and the stream goes when it arrives.
  while (LineRenderer* line = _lineRenderer.Get()) {
    // The exact comparison needs MoveTowards to land precisely on the target. The target stays
    // where the growth routine last set it.
    if (line->Position(0) == _targetPosition) break;
    const float step = GROW_SPEED * Time::DeltaTime();
    line->SetPosition(0, Vector3::MoveTowards(line->Position(0), _targetPosition, step));
    line->SetPosition(1, Vector3::MoveTowards(line->Position(1), _targetPosition, step));
    co_await NextFrame{};
  }
  Object().Destroy();
}

Routine Stream::UpdateParticle() {
  while (Object().ActiveInHierarchy()) {
    ParticleSystem* splash = _splashParticle.Get();
    const LineRenderer* line = _lineRenderer.Get();
    // A splash on the stream's own object would switch the stream off with it.
    if (splash != nullptr && line != nullptr && &splash->Object() != &Object()) {
      splash->GetNode().SetWorldPosition(_targetPosition);
      // The splash shows only while the lower end is at the target, not while the stream is still
      // falling towards it.
      splash->Object().SetActive(line->Position(1) == _targetPosition);
    }
    co_await NextFrame{};
  }
}

Vector3 Stream::FindEndpoint() const {
  const Vector3 origin = GetNode().WorldPosition();
  if (auto hit = RaycastDown(GetScene(), origin, RAY_LENGTH)) return *hit;
  return origin - Vector3{0.0F, RAY_LENGTH, 0.0F};
}

std::optional<Vector3> Stream::RaycastDown(Scene& scene, const Vector3& origin, float maxDistance) {
  std::optional<Vector3> nearest;
  std::vector<CapsuleCollider*> colliders;
  for (Node* root : scene.Roots()) root->Object().GetComponentsInChildren(colliders);
  for (const CapsuleCollider* collider : colliders) {
    if (!collider->IsActiveAndEnabled()) continue;
    const auto hit = collider->RaycastDown(origin, maxDistance);
    // The ray goes straight down, so the highest hit is the nearest: of hits at y 1.2 and 0.4, 1.2
    // is kept.
    if (hit && (!nearest || hit->y > nearest->y)) nearest = hit;
  }
  return nearest;
}

// [SECTION] PourDetector

float PourDetector::TiltMeasure() const {
  const Vector3 up = GetNode().WorldRotation() * Vector3::Up();
  // For a unit up vector, up.y is the cosine of the tilt. The default threshold of 35 means a
  // cosine below about 0.61, so pouring lasts from about 52 to 128 degrees from upright.
  return std::abs(up.y * RAD_TO_DEGREE_FACTOR);
}

void PourDetector::Update() {
  const bool pouring = TiltMeasure() < static_cast<float>(_pourThreshold);
  // Acting only on a change creates one stream per pour rather than one per frame.
  if (pouring == _isPouring) return;
  _isPouring = pouring;
  if (pouring) {
    StartPour();
  } else {
    EndPour();
  }
}

void PourDetector::StartPour() {
  _currentStream = CreateStream();
  if (Stream* stream = _currentStream.Get()) stream->Begin();
}

void PourDetector::EndPour() {
  if (Stream* stream = _currentStream.Get()) stream->End();
  // The stream drains and destroys itself, so a quick second tilt can start a new one beside it.
  _currentStream = nullptr;
}

Stream* PourDetector::CreateStream() {
  if (!_streamTemplate) return nullptr;
  // Turned -60 degrees about z, the quaternion's z is -0.5 and the right lip is lower; at +60 it
  // is 0.5 and the left one is.
  const Node* lip = GetNode().WorldRotation().z < 0.0F ? _topRight.Get() : _topLeft.Get();
  const Vector3 at = lip != nullptr ? lip->WorldPosition() : GetNode().WorldPosition();
  return GetScene().Instantiate(_streamTemplate, at, Quaternion::Identity(), &GetNode());
}

// [SECTION] Tube

float Tube::ClampRotationValue(float value, float difference) {
  // Angles above 180 stand for negative ones. With a difference of 25, 350 stays, 300 becomes 335
  // and 40 becomes 25.
  if (value > 180.0F) return math::Clamp(value, 360.0F - difference, 360.0F);
  return math::Clamp(value, 0.0F, difference);
}

void Tube::Update() {
  const float dt = Time::DeltaTime();
  if (Node* liquid = _liquid.Get()) {
    // The inverse cancels the tube's own rotation, and the slosh speed limits how fast the liquid
    // gets there.
    const Quaternion level = Quaternion::Inverse(GetNode().LocalRotation());
    const Quaternion turned =
        Quaternion::RotateTowards(liquid->LocalRotation(), level, static_cast<float>(_sloshSpeed) * dt);
    const Vector3 e = turned.EulerAngles();
    const auto limit = static_cast<float>(difference);
    // In a tube tilted 60 degrees about z, the liquid turns back by 25 at most with the default
    // limit. The y angle is left free.
    liquid->SetLocalEulerAngles({ClampRotationValue(e.x, limit), e.y, ClampRotationValue(e.z, limit)});
  }
  if (Node* mesh = _liquidMesh.Get()) mesh->Rotate({0.0F, static_cast<float>(_rotateSpeed) * dt, 0.0F});
}

}  // namespace vials
