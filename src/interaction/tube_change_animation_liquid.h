#pragma once
// TubeChangeAnimationLiquid: the move animation of the liquid variant, a pour. The source tube
// flies up beside the target and tilts over it, a stream of the moved colour runs down into the
// target while the source's top layer drains and a new layer rises in the target, then the
// source tilts back, flies home and is lowered.
//
// A pour is played by a pair of proxy tube views that belong to the animation: they are set up
// like the two real tubes and put in their places, and the real views are hidden (with them
// their tap targets) until the pour is over. Every running pour has a pair of its own, taken
// from a small pool (the editor's pair first, further pairs cloned from the pair template when
// all are pouring), so a move tapped while another pours starts at once without taking the
// other pour's proxies away mid-air. Two running pours never share a tube: both tubes of a pour
// are hidden, so neither can be tapped into another move.
//
// TubeLineFixeStart keeps the stream's upper end at the source's mouth while it tilts.

#include <functional>
#include <memory>
#include <vector>

#include "core/level_model.h"
#include "generation/model_controller.h"
#include "interaction/tube_change_animation.h"
#include "interaction/tube_select_animations.h"
#include "platform/base/math.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene.h"
#include "presentation/layout_view.h"
#include "presentation/tube_views.h"

namespace vials {

// Sets point 0 of its line to the world position of Start plus Offset, every frame after the
// per-frame updates.
class TubeLineFixeStart : public Component {
 public:
  // Read as StartNode: Start is the lifecycle hook every component has.
  const Ref<Node>& StartNode() const { return m_start; }
  void SetStart(Ref<Node> start) { m_start = std::move(start); }
  const Vector3& Offset() const { return m_offset; }
  void SetOffset(const Vector3& offset) { m_offset = offset; }
  const Ref<vials::LineRenderer>& LineRenderer() const { return m_lineRenderer; }
  void SetLineRenderer(Ref<vials::LineRenderer> line) { m_lineRenderer = std::move(line); }

 protected:
  void LateUpdate() override;

 private:
  Ref<Node> m_start;
  Vector3 m_offset;
  Ref<vials::LineRenderer> m_lineRenderer;
};

// One pair of proxies with its stream: what the pair template builds (its root object carries
// this component; the proxies and the line are inactive / disabled until a pour takes them).
class PourProxies : public Component {
 public:
  Ref<TubeViewLiquid> from;        // shows the source
  Ref<TubeViewLiquid> to;          // shows the target
  Ref<Node> lineRoot;              // where the stream leaves the source proxy (a child of it)
  Ref<vials::LineRenderer> lineRenderer;  // the stream
};

// Where a pour goes, worked out from the two real views when it starts.
struct PourGeometry {
  Vector3 fromPosition;   // world position of the real source's Root
  Vector3 toPosition;     // world position of the real target's Root
  float inversion = 0;    // +1: the source pours from the target's right, tilting counter-clockwise
  float startAngle = 0;   // degrees, a1
  float endAngle = 0;     // degrees, a2
  Quaternion startRotation = Quaternion::Identity();
  Quaternion endRotation = Quaternion::Identity();
  Vector3 startRotated;   // the source proxy's Root when the stream starts
  Vector3 endRotated;     // ... and when it ends
};

class TubeChangeAnimationLiquid : public TubeChangeAnimation {
 public:
  // [SECTION] editor values
  void SetModelController(Ref<vials::ModelController> controller) { m_modelController = std::move(controller); }
  void SetLayoutView(Ref<vials::LayoutView> layout) { m_layoutView = std::move(layout); }
  // the first pair of proxies and its stream
  void SetFrom(Ref<TubeViewLiquid> proxy) { m_from = std::move(proxy); }
  void SetTo(Ref<TubeViewLiquid> proxy) { m_to = std::move(proxy); }
  void SetLineRoot(Ref<Node> root) { m_lineRoot = std::move(root); }
  void SetLineRenderer(Ref<LineRenderer> line) { m_lineRenderer = std::move(line); }
  // further pairs, cloned when every pair is pouring (none: one pour at a time gets proxies)
  void SetProxiesTemplate(Template<PourProxies> pairTemplate) { m_proxiesTemplate = std::move(pairTemplate); }
  void SetSelectAnimation(Ref<TubeSelectAnimation> animation) { m_selectAnimation = std::move(animation); }
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  // The stream's pace (progress a second, the pour ending at 1.1); 0, the default, pours at
  // Speed. Set apart so the flights can be quick and the pour still read as pouring.
  float StreamSpeed() const { return m_streamSpeed; }
  void SetStreamSpeed(float speed) { m_streamSpeed = speed; }
  float SpeedRotation() const { return m_speedRotation; }
  void SetSpeedRotation(float degreesPerSecond) { m_speedRotation = degreesPerSecond; }
  void SetToRelativeOffset(const Vector3& offset) { m_toRelativeOffset = offset; }
  float RotationMin() const { return m_rotationMin; }
  void SetRotationMin(float degrees) { m_rotationMin = degrees; }
  float RotationMax() const { return m_rotationMax; }
  void SetRotationMax(float degrees) { m_rotationMax = degrees; }
  float LineRootOffset() const { return m_lineRootOffset; }
  void SetLineRootOffset(float offset) { m_lineRootOffset = offset; }

  // [SECTION] the move animation
  // Forward: the pour takes a pair of proxies, shows the two tubes on them, hides the real
  // views, flies the source proxy beside the target and tilts it to the start angle.
  Routine MoveTubeForwardRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                                 int segmentToIndex) override;
  // Segment: the stream, the draining and the rising layer, the pouring sound.
  Routine MoveSegmentRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                             int segmentToIndex) override;
  // Backward: tilt back, fly home, the real views back in, the source lowered.
  Routine MoveTubeBackwardRoutine(Ref<TubeViewBase> from, int segmentFromIndex, Ref<TubeViewBase> to,
                                  int segmentToIndex) override;
  // Every pour in flight ends where it stands: its proxies and stream go back to the pool, the
  // real views that are still there are shown again, and a pouring sound is stopped.
  void CleanUp() override;

  // [SECTION] geometry and state, for the scene and for tests
  // The pour's geometry from the two real views as they stand now and the slot the moved
  // layer leaves.
  PourGeometry CalculateInitialParams(const TubeViewBase& from, const TubeViewBase& to, int segmentFromIndex) const;
  // Pairs of proxies in the pool, and how many of them a pour holds now.
  int ProxyPairs() const { return static_cast<int>(m_pours.size()); }
  int PoursInFlight() const;
  // Streams running now (the pouring sound plays while there is one).
  int StreamsRunning() const { return m_streams; }
  // Whether a running pour holds this real view (it is hidden for the pour).
  bool Holds(const TubeViewBase* view) const;
  // The proxies of every pair, busy or not.
  std::vector<TubeViewLiquid*> Proxies() const;

  // The motion steps: move-towards / rotate-towards once a frame until there.
  static Routine Translate(Ref<SceneObject> object, Vector3 target, float speed);
  // The same towards a target that may move while it goes.
  static Routine Follow(Ref<SceneObject> object, std::function<Vector3()> target, float speed);
  static Routine Rotate(Ref<SceneObject> object, Quaternion target, float degreesPerSecond);

 protected:
  void LateUpdate() override;

 private:
  // One pour: the fields that describe it and the pair that plays it.
  struct Pour {
    Ref<TubeViewLiquid> from;
    Ref<TubeViewLiquid> to;
    Ref<Node> lineRoot;
    Ref<vials::LineRenderer> lineRenderer;
    bool busy = false;
    bool streaming = false;
    Ref<TubeViewBase> realFrom;
    Ref<TubeViewBase> realTo;
    TubeModel modelFrom;  // the source as it stood just before the move
    TubeModel modelTo;    // the target as it stood just before the move
    PourGeometry geometry;
    int segmentFromIndex = 0;
    int segmentToIndex = 0;
  };

  Pour* Acquire();
  Pour* Find(const TubeViewBase* realFrom);
  void Release(Pour& pour);
  // The two tubes as they stood before the move, from the live level model, which already
  // holds the move (a pour's tubes take part in no other running move).
  void CalculateModels(Pour& pour, const TubeViewBase& from, const TubeViewBase& to) const;
  void SetupTubes(Pour& pour, TubeViewBase& from, TubeViewBase& to);
  Routine MoveSegments(Pour* pour, float speed, Vector3 targetPosition, Quaternion targetRotation);
  Routine ChangeRoutine(Ref<Node> sourcePivot, Vector3 sourceTarget, Ref<Node> targetPivot, Vector3 targetTarget,
                        Ref<SceneObject> sourceRoot, Vector3 rootTarget, Quaternion rotationTarget, float speed);
  void StartStream(Pour& pour);
  void StopStream(Pour& pour);

  // editor values
  Ref<vials::ModelController> m_modelController;
  Ref<vials::LayoutView> m_layoutView;
  Ref<TubeViewLiquid> m_from;
  Ref<TubeViewLiquid> m_to;
  float m_speed = 1.0F;
  float m_speedRotation = 10.0F;
  float m_streamSpeed = 0.0F;
  Vector3 m_toRelativeOffset;
  float m_rotationMin = 64.0F;
  float m_rotationMax = 82.0F;
  Ref<Node> m_lineRoot;
  Ref<LineRenderer> m_lineRenderer;
  float m_lineRootOffset = 0.246F;
  Ref<TubeSelectAnimation> m_selectAnimation;
  Template<PourProxies> m_proxiesTemplate;

  // run-time state
  std::vector<std::unique_ptr<Pour>> m_pours;  // the pool; entry 0 is the editor's pair
  int m_streams = 0;
};

}  // namespace vials
