#pragma once
// Stand-alone liquid effects, acting only where a scene places them, through their per-frame
// calls: PourDetector watches how far its object is tilted and, past a threshold, starts a
// Stream at the tube's lower lip; Stream draws a falling stream down to whatever collider lies
// below (or two units down) with a splash where it lands; Tube keeps a liquid body near level
// inside a tilting tube and slowly turns its surface.

#include <optional>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

namespace vials {

class Stream : public Component {
 public:
  static constexpr float GROW_SPEED = 1.75F;     // units a second, both ends
  static constexpr float RAY_LENGTH = 2.0F;

  // Starts the stream; End lets it run out and then destroys it.
  void Begin();
  void End();

  const Vector3& TargetPosition() const { return _targetPosition; }
  LineRenderer* Line() const { return _lineRenderer.Get(); }
  ParticleSystem* Splash() const { return _splashParticle.Get(); }

  // The first point straight below `origin` within `maxDistance` where a live, enabled collider
  // of `scene` is entered; none when the ray hits nothing.
  static std::optional<Vector3> RaycastDown(Scene& scene, const Vector3& origin, float maxDistance);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Vector3 FindEndpoint() const;
  Routine BeginPour();
  Routine EndPour();
  Routine UpdateParticle();

  Ref<LineRenderer> _lineRenderer;
  Ref<ParticleSystem> _splashParticle;
  RoutineHandle _pourRoutine;
  Vector3 _targetPosition;
};

class PourDetector : public Component {
 public:
  void SetPourThreshold(int threshold) { _pourThreshold = threshold; }
  void SetTopRight(Ref<Node> lip) { _topRight = std::move(lip); }
  void SetTopLeft(Ref<Node> lip) { _topLeft = std::move(lip); }
  void SetStreamTemplate(Template<Stream> streamTemplate) { _streamTemplate = std::move(streamTemplate); }

  bool IsPouring() const { return _isPouring; }
  Stream* CurrentStream() const { return _currentStream.Get(); }
  // |up.y| × 57.29578 of the object: 57.3 upright, 0 lying flat (not an angle).
  float TiltMeasure() const;

 protected:
  void Update() override;

 private:
  void StartPour();
  void EndPour();
  Stream* CreateStream();

  int _pourThreshold = 35;
  Ref<Node> _topRight;
  Ref<Node> _topLeft;
  Template<Stream> _streamTemplate;
  bool _isPouring = false;
  Ref<Stream> _currentStream;
};

class Tube : public Component {
 public:
  void SetLiquid(Ref<Node> liquid) { _liquid = std::move(liquid); }
  void SetLiquidMesh(Ref<Node> mesh) { _liquidMesh = std::move(mesh); }
  void SetSloshSpeed(int degreesPerSecond) { _sloshSpeed = degreesPerSecond; }
  void SetRotateSpeed(int degreesPerSecond) { _rotateSpeed = degreesPerSecond; }
  void SetDifference(int degrees) { difference = degrees; }

  // `value` in 0..360: above 180 kept within 360 - difference .. 360, else within 0 .. difference.
  static float ClampRotationValue(float value, float difference);

 protected:
  void Update() override;

 private:
  Ref<Node> _liquid;
  Ref<Node> _liquidMesh;
  int _sloshSpeed = 60;
  int _rotateSpeed = 15;
  int difference = 25;
};

}  // namespace vials
