#pragma once
// TubeChangeAnimationLiquid: the move animation of the liquid variant, a pour. The source glass
// rises out of its row, tilting as far as its neighbours let it, and is carried straight to its
// place beside the target, tilted over it; a stream of the moved colour runs into the target for
// as many layers as the move pours, the source's layers draining one after the other and the
// target's rising one after the other while the glass tilts further. Then the target is shown
// with its new layers (the selection bursts it there when they fill it) and the source is
// carried home the way it came and lowered.
//
// A pour is played by a pair of proxy tube views that belong to the animation: they are set up
// like the two real tubes and put in their places, and the real views' drawing is switched off
// until the pour lets them go; their tap targets stay where the tubes stand. Every running pour
// has a pair of its own, taken from a small pool (the editor's pair first, further pairs cloned
// from the pair template when all are pouring), so a move tapped while another pours starts at
// once without taking the other pour's proxies away mid-air. A pour holds both its tubes out of
// play — the target until its stream has run, the source until it is home — and two running
// pours never share a held tube: a tap on one is kept by the selection until it is free.
//
// The glass and its stream are drawn in front of every tube. When the animation knows the board
// (its level view) and the picture (the main camera), the carry keeps clear of the other tubes'
// glasses, the hanging glass clears the tubes under it, and a source that would tilt out of the
// picture on the usual side pours from the other one.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/level_model.h"
#include "generation/model_controller.h"
#include "interaction/flight_paths.h"
#include "interaction/tube_change_animation.h"
#include "interaction/tube_select_animations.h"
#include "platform/base/math.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene.h"
#include "presentation/layout_view.h"
#include "presentation/level_view.h"
#include "presentation/liquid_surface.h"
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
  Ref<Node> lineRoot;              // a point just inside the source's rim (a child of it)
  Ref<vials::LineRenderer> lineRenderer;  // the stream
};

// Where a pour goes, worked out from the two real views when it starts.
struct PourGeometry {
  Vector3 fromPosition;   // world position of the real source's Root
  Vector3 toPosition;     // world position of the real target's Root
  float inversion = 0;    // +1: the source pours from the target's right, tilting counter-clockwise
  float startAngle = 0;   // degrees, as the stream starts
  float endAngle = 0;     // degrees, as it ends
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
  // the board the carry keeps clear of; none: the pour flies without looking
  void SetLevelView(Ref<vials::LevelView> level) { m_levelView = std::move(level); }
  // the first pair of proxies and its stream
  void SetFrom(Ref<TubeViewLiquid> proxy) { m_from = std::move(proxy); }
  void SetTo(Ref<TubeViewLiquid> proxy) { m_to = std::move(proxy); }
  void SetLineRoot(Ref<Node> root) { m_lineRoot = std::move(root); }
  void SetLineRenderer(Ref<LineRenderer> line) { m_lineRenderer = std::move(line); }
  // further pairs, cloned when every pair is pouring (none: one pour at a time gets proxies)
  void SetProxiesTemplate(Template<PourProxies> pairTemplate) { m_proxiesTemplate = std::move(pairTemplate); }
  void SetSelectAnimation(Ref<TubeSelectAnimation> animation) { m_selectAnimation = std::move(animation); }
  // The carry's pace, world units a second along its way; it takes CarrySeconds at least and
  // at most.
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  void SetCarrySeconds(float shortest, float longest) {
    m_carryMin = shortest;
    m_carryMax = longest;
  }
  // The turning pace, degrees a second: how much a degree of tilt adds to the carry's way.
  float SpeedRotation() const { return m_speedRotation; }
  void SetSpeedRotation(float degreesPerSecond) { m_speedRotation = degreesPerSecond; }
  // The stream: `lead` seconds for it to fall, then `perLayer` seconds a layer poured.
  void SetStreamSeconds(float lead, float perLayer) {
    m_streamLead = lead;
    m_streamLayer = perLayer;
  }
  float StreamSeconds(int layers) const;
  void SetToRelativeOffset(const Vector3& offset) { m_toRelativeOffset = offset; }
  float RotationMin() const { return m_rotationMin; }
  void SetRotationMin(float degrees) { m_rotationMin = degrees; }
  float RotationMax() const { return m_rotationMax; }
  void SetRotationMax(float degrees) { m_rotationMax = degrees; }
  float LineRootOffset() const { return m_lineRootOffset; }
  void SetLineRootOffset(float offset) { m_lineRootOffset = offset; }

  // [SECTION] the move animation
  // Forward: the pour takes a pair of proxies, shows the two tubes on them, hides the real
  // views' drawing and carries the source proxy to its place over the target.
  Routine MoveTubeForwardRoutine(TubeMove move) override;
  // Segment: the stream for every layer of the move, the draining and the rising layers, the
  // pouring sound.
  Routine MoveSegmentRoutine(TubeMove move) override;
  // Backward: the target is let go, the source carried home, its real view back, lowered.
  Routine MoveTubeBackwardRoutine(TubeMove move, int landing) override;
  // Every pour in flight ends where it stands: its proxies and stream go back to the pool, the
  // real views that are still there are drawn again, and a pouring sound is stopped.
  void CleanUp() override;
  bool LandsWithSegment() const override { return true; }
  // Whether a running pour holds this real view out of play.
  bool Holds(const TubeViewBase* view) const override;

  // [SECTION] geometry and state, for the scene and for tests
  // The pour's angle: the tilt, in degrees, of the source `from` with `layers` of liquid left
  // (a fraction while a layer leaves).
  float PourTiltDegrees(const TubeViewBase& from, float layers) const;
  // The pour's geometry from the two real views as they stand now, the slot of the top layer
  // poured and how many layers are poured.
  PourGeometry CalculateInitialParams(const TubeViewBase& from, const TubeViewBase& to, int segmentFromIndex,
                                      int count = 1) const;
  // Pairs of proxies in the pool, and how many of them a pour holds now.
  int ProxyPairs() const { return static_cast<int>(m_pours.size()); }
  int PoursInFlight() const;
  // Streams running now (the pouring sound plays while there is one).
  int StreamsRunning() const { return m_streams; }
  // The proxies of every pair, busy or not.
  std::vector<TubeViewLiquid*> Proxies() const;

  // What a running pour shows now (world units).
  struct PourState {
    int from = 0;        // model indices
    int to = 0;
    int layers = 0;      // the layers it pours
    float tilt = 0;      // degrees, however it leans
    Vector3 lip;         // the lowest point of the source's mouth
    Vector3 surface;     // the middle of the source's top liquid edge
    bool stream = false;
    Quad glass;          // the source's glass
  };
  std::vector<PourState> Pours() const;

  // Whether a tube view's drawing is on (a pour switches it off while it holds the view).
  static bool Drawn(const TubeViewBase& view);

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
    std::uint64_t move = 0;
    Ref<TubeViewBase> realFrom;
    Ref<TubeViewBase> realTo;
    bool holdsFrom = false;
    bool holdsTo = false;
    int fromModelIndex = 0;
    int toModelIndex = 0;
    TubeModel modelFrom;  // the source as it stood just before the move
    TubeModel modelTo;    // the target as it stood just before the move
    PourGeometry geometry;
    int segmentFromIndex = 0;
    int segmentToIndex = 0;
    int count = 1;
    float fill = 0;            // layers in the source proxy now, counting the one draining
    float streamTime = 0;      // seconds since the stream began
    Box glass;                 // the source's glass in its root's space
    bool shaped = false;       // the source's liquid has a glass shape (LiquidBody)
    liquid::GlassShape shape;  // ... its inside and rim
    Vector2 frameOffset;       // ... whose frame stands here in its root's space
    std::vector<Box> board;    // the other real tubes' glasses, world
    float hangFloor = 0;       // the height the hanging glass keeps over (when the board is known)
    float mouth = 0;           // the target's glass top
    std::vector<Pose> carry;   // the way there
  };

  Pour* Acquire();
  Pour* Find(std::uint64_t move);
  void Release(Pour& pour);
  // The two tubes as they stood before the move, from the live level model, which already
  // holds the move (a pour's tubes take part in no other running move).
  void CalculateModels(Pour& pour, const TubeViewBase& from, const TubeViewBase& to) const;
  void SetupTubes(Pour& pour, TubeViewBase& from, TubeViewBase& to);
  // The board around the pour, and the side and height it hangs at.
  void FitToBoard(Pour& pour, const TubeViewBase& from) const;
  Box Picture() const;
  // Where the source's root hangs while it pours at `degrees` of tilt.
  Vector3 HangRoot(const Pour& pour, float degrees) const;
  Pose HangPose(const Pour& pour, float degrees) const;
  // The pour's angle and the stream's start: one function each, so that the liquid's own
  // geometry can decide them.
  static Vector3 StreamOrigin(const Pour& pour);
  static Vector3 LipPoint(const Pour& pour);
  // Where the lip's lowest point stands from the source's root, the glass turned by `turn`.
  static Vector2 LipFromRoot(const Pour& pour, float turn);
  static Vector3 SurfacePoint(const Pour& pour);
  Routine CarryAlong(Pour* pour, PoseTrack track, std::function<Vector3()> liveEnd);
  float CarrySeconds(const PoseTrack& track) const;
  void StartStream(Pour& pour);
  void UpdateStream(Pour& pour);
  void StopStream(Pour& pour);

  // editor values
  Ref<vials::ModelController> m_modelController;
  Ref<vials::LayoutView> m_layoutView;
  Ref<vials::LevelView> m_levelView;
  Ref<TubeViewLiquid> m_from;
  Ref<TubeViewLiquid> m_to;
  float m_speed = 1.0F;
  float m_carryMin = 0.0F;
  float m_carryMax = 10.0F;
  float m_speedRotation = 10.0F;
  float m_streamLead = 0.1F;
  float m_streamLayer = 0.4F;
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
  bool m_soundOn = false;  // a pouring sound has begun (a lead-in or a stream) and not ended
};

}  // namespace vials
