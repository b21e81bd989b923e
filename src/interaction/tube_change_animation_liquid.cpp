#include "interaction/tube_change_animation_liquid.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>

#include "platform/base/errors.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "presentation/liquid_body.h"
#include "presentation/liquid_surface.h"

namespace vials {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292F;
const Vector3 ONE_UNIT_DOWN{0.0F, 1.0F, 0.0F};

TubeSegmentViewLiquid& LiquidLayer(const TubeViewBase& view, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= view.Segments().size()) throw IndexOutOfRange();
  auto* layer = dynamic_cast<TubeSegmentViewLiquid*>(view.Segments()[static_cast<std::size_t>(index)].Get());
  if (layer == nullptr) throw std::bad_cast();
  return *layer;
}

void SetRootActive(const TubeViewBase* view, bool active) {
  if (view == nullptr) return;
  if (SceneObject* root = view->Root().Get()) root->SetActive(active);
}

Vector3 RootPosition(const TubeViewBase& view) {
  const SceneObject* root = view.Root().Get();
  return (root != nullptr ? root->GetNode() : view.GetNode()).WorldPosition();
}

}  // namespace

// [SECTION] TubeLineFixeStart

void TubeLineFixeStart::LateUpdate() {
  vials::LineRenderer* line = m_lineRenderer.Get();
  const Node* start = m_start.Get();
  if (line != nullptr && start != nullptr) line->SetPosition(0, start->WorldPosition() + m_offset);
}

// [SECTION] geometry

namespace {

// The source's tilt when its stream starts and ends: the editor's angles (a2 a layer further
// than a1), or as far as the liquid needs to reach the lip where that is further: its top
// layer's surface at the lip when the stream starts, the layer below's when it ends, and mouth
// down for the last layer (liquid_surface.h).
std::pair<float, float> PourTilt(const TubeViewBase& from, int segmentFromIndex, float rotationMin, float rotationMax) {
  const auto count = static_cast<float>(from.SegmentsCount());
  const float start = count > 0 ? static_cast<float>(segmentFromIndex) / count : 0.0F;
  const float end = segmentFromIndex < 2 || count <= 0 ? 0.0F : static_cast<float>(segmentFromIndex - 1) / count;
  float startAngle = math::Lerp(rotationMax, rotationMin, start);
  float endAngle = math::Lerp(rotationMax, rotationMin, end);
  if (const auto* body = from.GetComponent<LiquidBody>()) {
    const liquid::GlassShape glass = body->Glass();
    const double layers = std::max(0, segmentFromIndex) + 1.0;
    startAngle = std::max(startAngle, static_cast<float>(liquid::SpillTilt(glass, layers)));
    endAngle = std::max(endAngle, static_cast<float>(liquid::SpillTilt(glass, layers - 1.0)));
  }
  return {startAngle, endAngle};
}

// How far the source's lip stands above the target's rim at the least, so that a glass turned
// mouth down still hangs clear of the target.
constexpr float LIP_CLEARANCE = 0.3F;

}  // namespace

PourGeometry TubeChangeAnimationLiquid::CalculateInitialParams(const TubeViewBase& from, const TubeViewBase& to,
                                                              int segmentFromIndex) const {
  PourGeometry g;
  g.fromPosition = RootPosition(from);
  g.toPosition = RootPosition(to);
  // A target in the left part of the screen, or a source in the right part, pours from the
  // target's right side.
  g.inversion = g.toPosition.x < -0.01F || g.fromPosition.x > 0.01F ? 1.0F : -1.0F;
  std::tie(g.startAngle, g.endAngle) = PourTilt(from, segmentFromIndex, m_rotationMin, m_rotationMax);
  g.startRotation = Quaternion::Euler(0.0F, 0.0F, g.startAngle * g.inversion);
  g.endRotation = Quaternion::Euler(0.0F, 0.0F, g.endAngle * g.inversion);

  const float height = from.Height();
  const LayoutView* layout = m_layoutView.Get();
  const float width = layout != nullptr ? layout->ItemWidth() : 0.0F;
  const Vector3& o = m_toRelativeOffset;
  auto hangAt = [&](float angle) {
    return Vector3{g.toPosition.x + g.inversion * (std::sin(angle * DEGREES_TO_RADIANS) * height + width) + o.x,
                   g.toPosition.y + 1.5F * to.Height() + o.y, g.toPosition.z + o.z};
  };
  const auto* sourceBody = from.GetComponent<LiquidBody>();
  const auto* targetBody = to.GetComponent<LiquidBody>();
  auto hang = [&](float angle) {
    const Vector3 root = hangAt(angle);
    if (sourceBody == nullptr || targetBody == nullptr) return root;
    // The lowest point of the lip over the target's axis, never lower than clear of its rim.
    const double tilt = angle * g.inversion;
    const Point2 lip = liquid::LowestLip(sourceBody->Glass(), tilt);
    const double a = tilt * DEGREES_TO_RADIANS;
    const Vector3 reach{static_cast<float>(std::cos(a) * lip.x - std::sin(a) * lip.y),
                        static_cast<float>(std::sin(a) * lip.x + std::cos(a) * lip.y), 0.0F};
    const float rim = g.toPosition.y + static_cast<float>(targetBody->Glass().rimTop) + LIP_CLEARANCE;
    return Vector3{g.toPosition.x + o.x - reach.x, std::max(root.y + reach.y, rim) - reach.y, root.z};
  };
  g.startRotated = hang(g.startAngle);
  g.endRotated = hang(g.endAngle);
  return g;
}

void TubeChangeAnimationLiquid::CalculateModels(Pour& pour, const TubeViewBase& from, const TubeViewBase& to) const {
  pour.modelFrom = TubeModel();
  pour.modelTo = TubeModel();
  pour.modelFrom.SetSegmentTargetCount(from.SegmentsCount());
  pour.modelTo.SetSegmentTargetCount(to.SegmentsCount());
  const vials::ModelController* models = m_modelController.Get();
  if (models == nullptr) return;
  const auto& tubes = models->Level().Tubes();
  auto tube = [&tubes](int index) -> const TubeModel& {
    if (index < 0 || static_cast<std::size_t>(index) >= tubes.size()) throw IndexOutOfRange();
    return tubes[static_cast<std::size_t>(index)];
  };
  const TubeModel& liveFrom = tube(from.ModelIndex());
  const TubeModel& liveTo = tube(to.ModelIndex());
  pour.modelFrom = liveFrom.Clone();
  pour.modelTo = liveTo.Clone();
  // The live model already holds the move: the moved segment sits in the target's landing slot.
  auto& fromSegments = pour.modelFrom.Segments();
  auto& toSegments = pour.modelTo.Segments();
  const auto landing = static_cast<std::size_t>(std::max(0, pour.segmentToIndex));
  if (landing < toSegments.size()) {
    const TubeSegmentModel moved = toSegments[landing];
    toSegments.resize(landing);
    fromSegments.resize(std::min(fromSegments.size(), static_cast<std::size_t>(std::max(0, pour.segmentFromIndex))));
    fromSegments.push_back(moved);
  }
}

// [SECTION] the pool

TubeChangeAnimationLiquid::Pour* TubeChangeAnimationLiquid::Acquire() {
  if (m_pours.empty() && m_from && m_to) {
    auto first = std::make_unique<Pour>();
    first->from = m_from;
    first->to = m_to;
    first->lineRoot = m_lineRoot;
    first->lineRenderer = m_lineRenderer;
    m_pours.push_back(std::move(first));
  }
  for (const auto& pour : m_pours) {
    if (!pour->busy && pour->from && pour->to) {
      pour->busy = true;
      return pour.get();
    }
  }
  if (!m_proxiesTemplate) return nullptr;
  PourProxies* pair = GetScene().Instantiate(m_proxiesTemplate, &GetNode());
  auto pour = std::make_unique<Pour>();
  pour->from = pair->from;
  pour->to = pair->to;
  pour->lineRoot = pair->lineRoot;
  pour->lineRenderer = pair->lineRenderer;
  if (!pour->from || !pour->to) return nullptr;
  pour->busy = true;
  m_pours.push_back(std::move(pour));
  return m_pours.back().get();
}

TubeChangeAnimationLiquid::Pour* TubeChangeAnimationLiquid::Find(const TubeViewBase* realFrom) {
  if (realFrom == nullptr) return nullptr;
  for (const auto& pour : m_pours) {
    if (pour->busy && pour->realFrom == realFrom) return pour.get();
  }
  return nullptr;
}

void TubeChangeAnimationLiquid::Release(Pour& pour) {
  if (pour.streaming) StopStream(pour);
  if (LineRenderer* line = pour.lineRenderer.Get()) line->SetEnabled(false);
  SetRootActive(pour.from.Get(), false);
  SetRootActive(pour.to.Get(), false);
  pour.realFrom = nullptr;
  pour.realTo = nullptr;
  pour.busy = false;
}

int TubeChangeAnimationLiquid::PoursInFlight() const {
  return static_cast<int>(std::count_if(m_pours.begin(), m_pours.end(), [](const auto& pour) { return pour->busy; }));
}

bool TubeChangeAnimationLiquid::Holds(const TubeViewBase* view) const {
  if (view == nullptr) return false;
  return std::any_of(m_pours.begin(), m_pours.end(), [view](const auto& pour) {
    return pour->busy && (pour->realFrom == view || pour->realTo == view);
  });
}

std::vector<TubeViewLiquid*> TubeChangeAnimationLiquid::Proxies() const {
  std::vector<TubeViewLiquid*> proxies;
  for (const auto& pour : m_pours) {
    if (TubeViewLiquid* from = pour->from.Get()) proxies.push_back(from);
    if (TubeViewLiquid* to = pour->to.Get()) proxies.push_back(to);
  }
  return proxies;
}

// [SECTION] forward

void TubeChangeAnimationLiquid::SetupTubes(Pour& pour, TubeViewBase& from, TubeViewBase& to) {
  const struct {
    TubeViewLiquid* proxy;
    const TubeViewBase& real;
    Vector3 position;
    const TubeModel& model;
  } pairs[] = {{pour.from.Get(), from, pour.geometry.fromPosition, pour.modelFrom},
               {pour.to.Get(), to, pour.geometry.toPosition, pour.modelTo}};
  for (const auto& pair : pairs) {
    TubeViewLiquid& proxy = *pair.proxy;
    proxy.SetSegmentHeight(pair.real.SegmentHeight());
    // A proxy last used on a level of another capacity gets slots for this one.
    if (!proxy.Segments().empty() && static_cast<int>(proxy.Segments().size()) != pair.real.SegmentsCount()) {
      proxy.ResetSegments();
    }
    proxy.SetSegmentsCount(pair.real.SegmentsCount());
    if (SceneObject* root = proxy.Root().Get()) {
      // Upright: a pour cut short by a rebuild may have left it tilted.
      root->GetNode().SetWorldPositionAndRotation(pair.position, Quaternion::Identity());
    }
    proxy.Setup(pair.real.ModelIndex(), &pair.model);
    // The layer drained by the proxy's last pour, and the stack a levelling liquid turned, rest again.
    if (Node* segments = proxy.SegmentsRoot().Get()) segments->SetLocalRotation(Quaternion::Identity());
    for (const Ref<TubeSegmentViewBase>& segment : proxy.Segments()) {
      if (auto* layer = dynamic_cast<TubeSegmentViewLiquid*>(segment.Get())) {
        if (Node* pivot = layer->Pivot().Get()) pivot->SetLocalPosition(Vector3::Zero());
      }
    }
    SetRootActive(&proxy, true);
  }
  SetRootActive(&from, false);
  SetRootActive(&to, false);
}

Routine TubeChangeAnimationLiquid::MoveTubeForwardRoutine(Ref<TubeViewBase> from, int segmentFromIndex,
                                                          Ref<TubeViewBase> to, int segmentToIndex) {
  TubeViewBase* source = from.Get();
  TubeViewBase* target = to.Get();
  if (source == nullptr || target == nullptr) co_return;
  Pour* pour = Acquire();
  // Without proxies the move lands unanimated: the selection still refreshes both views.
  if (pour == nullptr) co_return;
  pour->segmentFromIndex = segmentFromIndex;
  pour->segmentToIndex = segmentToIndex;
  pour->realFrom = from;
  pour->realTo = to;
  CalculateModels(*pour, *source, *target);
  pour->geometry = CalculateInitialParams(*source, *target, segmentFromIndex);
  SetupTubes(*pour, *source, *target);

  const Ref<SceneObject> root = pour->from->Root();
  const Vector3 hang = pour->geometry.startRotated;
  Routine fly = Translate(root, hang, m_speed);
  co_await fly;
  const Quaternion tilt = pour->geometry.startRotation;
  Routine turn = Rotate(root, tilt, m_speedRotation);
  co_await turn;
}

// [SECTION] segment

void TubeChangeAnimationLiquid::StartStream(Pour& pour) {
  // One pouring sound for however many streams run at once: it starts with the first and
  // stops with the last.
  if (m_streams++ == 0) {
    if (SoundEffects* effects = AudioEffects()) effects->PlayPouringEffect();
  }
  pour.streaming = true;
  Node* lineRoot = pour.lineRoot.Get();
  LineRenderer* line = pour.lineRenderer.Get();
  if (lineRoot == nullptr || line == nullptr) return;
  // The stream leaves the lowest point of the lip, on the side that faces the target, as the
  // glass stands halfway through the stream; it falls onto the target's surface.
  const auto* body = pour.from->GetComponent<LiquidBody>();
  if (Node* frame = body != nullptr ? body->Frame() : nullptr) {
    const double tilt = 0.5 * (pour.geometry.startAngle + pour.geometry.endAngle) * pour.geometry.inversion;
    const Point2 lip = liquid::LowestLip(body->Glass(), tilt);
    lineRoot->SetWorldPosition(frame->TransformPoint({static_cast<float>(lip.x), static_cast<float>(lip.y), 0.0F}));
  } else {
    lineRoot->SetLocalPosition({-(pour.geometry.inversion * m_lineRootOffset), lineRoot->LocalPosition().y, 0.0F});
  }
  // It falls to the target's floor: the liquid's when the view has one, its root's otherwise,
  // raised by half the stream's width so that the round end stays inside the glass.
  const Node* floor = pour.to->SegmentsRoot().Get();
  const SceneObject* toRoot = pour.to->Root().Get();
  const float bottom = floor != nullptr    ? floor->WorldPosition().y + line->Width() * 0.5F
                       : toRoot != nullptr ? toRoot->GetNode().WorldPosition().y
                                           : pour.geometry.toPosition.y;
  const Vector3 mouth = lineRoot->WorldPosition();
  line->SetPosition(0, mouth);
  line->SetPosition(1, {mouth.x, bottom, 1.0F});
  const auto& segments = pour.modelFrom.Segments();
  const auto moved = static_cast<std::size_t>(std::max(0, pour.segmentFromIndex));
  const Color color = moved < segments.size() ? segments[moved].Color() : Color::White();
  line->SetStartColor(color);
  line->SetEndColor(color);
  line->SetEnabled(true);
}

void TubeChangeAnimationLiquid::StopStream(Pour& pour) {
  if (LineRenderer* line = pour.lineRenderer.Get()) line->SetEnabled(false);
  if (!pour.streaming) return;
  pour.streaming = false;
  if (m_streams > 0 && --m_streams == 0) {
    if (SoundEffects* effects = AudioEffects()) effects->StopPouringEffect();
  }
}

Routine TubeChangeAnimationLiquid::MoveSegmentRoutine(Ref<TubeViewBase> from, int /*segmentFromIndex*/,
                                                      Ref<TubeViewBase> /*to*/, int /*segmentToIndex*/) {
  Pour* pour = Find(from.Get());
  if (pour == nullptr) co_return;
  StartStream(*pour);
  const Vector3 position = pour->geometry.endRotated;
  const Quaternion rotation = pour->geometry.endRotation;
  const float speed = m_streamSpeed > 0.0F ? m_streamSpeed : m_speed;
  Routine move = MoveSegments(pour, speed, position, rotation);
  co_await move;
  StopStream(*pour);
}

Routine TubeChangeAnimationLiquid::MoveSegments(Pour* pour, float speed, Vector3 targetPosition,
                                                Quaternion targetRotation) {
  TubeSegmentViewLiquid& source = LiquidLayer(*pour->from, pour->segmentFromIndex);
  TubeSegmentViewLiquid& target = LiquidLayer(*pour->to, pour->segmentToIndex);
  const Ref<Node> sourcePivot = source.Pivot();
  const Ref<Node> targetPivot = target.Pivot();
  const Vector3 p = sourcePivot ? sourcePivot->LocalPosition() : Vector3::Zero();
  const Vector3 q = targetPivot ? targetPivot->LocalPosition() : Vector3::Zero();
  if (SceneObject* root = source.Root().Get()) root->SetActive(true);
  const auto& segments = pour->modelFrom.Segments();
  const auto moved = static_cast<std::size_t>(std::max(0, pour->segmentFromIndex));
  if (moved < segments.size()) target.Setup(&segments[moved]);
  if (Node* pivot = targetPivot.Get()) pivot->SetLocalPosition(q - ONE_UNIT_DOWN);
  if (SceneObject* root = target.Root().Get()) root->SetActive(true);

  const Ref<SceneObject> sourceRoot = pour->from->Root();
  Routine change = ChangeRoutine(sourcePivot, p - ONE_UNIT_DOWN, targetPivot, q, sourceRoot, targetPosition,
                                 targetRotation, speed);
  co_await change;
}

Routine TubeChangeAnimationLiquid::ChangeRoutine(Ref<Node> sourcePivot, Vector3 sourceTarget, Ref<Node> targetPivot,
                                                 Vector3 targetTarget, Ref<SceneObject> sourceRoot, Vector3 rootTarget,
                                                 Quaternion rotationTarget, float speed) {
  const Vector3 sourceStart = sourcePivot ? sourcePivot->LocalPosition() : sourceTarget;
  const Vector3 targetStart = targetPivot ? targetPivot->LocalPosition() : targetTarget;
  const Vector3 rootStart = sourceRoot ? sourceRoot->GetNode().WorldPosition() : rootTarget;
  const Quaternion rotationStart = sourceRoot ? sourceRoot->GetNode().WorldRotation() : rotationTarget;
  // A speed that would never get there ends the motion at once.
  const bool instant = !(speed > 0.0F) || !std::isfinite(speed);
  float progress = 0.0F;
  // Past 1 the motion holds its end for about 0.1 / speed seconds more.
  while (progress < 1.1F) {
    const float t = math::Clamp01(progress);
    if (Node* pivot = sourcePivot.Get()) pivot->SetLocalPosition(Vector3::Lerp(sourceStart, sourceTarget, t));
    if (Node* pivot = targetPivot.Get()) pivot->SetLocalPosition(Vector3::Lerp(targetStart, targetTarget, t));
    if (SceneObject* root = sourceRoot.Get()) {
      root->GetNode().SetWorldPositionAndRotation(Vector3::Lerp(rootStart, rootTarget, t),
                                                  Quaternion::Lerp(rotationStart, rotationTarget, t));
    }
    co_await NextFrame{};
    progress = instant ? 1.1F : progress + speed * Time::DeltaTime();
  }
}

// [SECTION] backward

Routine TubeChangeAnimationLiquid::MoveTubeBackwardRoutine(Ref<TubeViewBase> from, int /*segmentFromIndex*/,
                                                           Ref<TubeViewBase> to, int /*segmentToIndex*/) {
  Pour* pour = Find(from.Get());
  if (pour == nullptr) co_return;
  const Ref<SceneObject> root = pour->from->Root();
  Routine upright = Rotate(root, Quaternion::Identity(), m_speedRotation);
  co_await upright;
  // Home is where the real source stands now: a lift still running when the pour began has
  // gone on moving the hidden tube, and the proxy lands exactly on it.
  const PourGeometry geometry = pour->geometry;
  auto home = [from, geometry] {
    const TubeViewBase* real = from.Get();
    return real != nullptr ? RootPosition(*real) : geometry.fromPosition;
  };
  Routine fly = Follow(root, home, m_speed);
  co_await fly;
  // The source is back: it already shows the source after the move.
  SetRootActive(pour->from.Get(), false);
  SetRootActive(from.Get(), true);
  if (TubeSelectAnimation* select = m_selectAnimation.Get()) {
    Routine lower = select->PlayAnimationRoutine(from, false);
    co_await lower;
  }
  // The target proxy stays until the selection shows the target after the move, in this same
  // frame, so the new layer never blinks out while the source is lowered.
  SetRootActive(to.Get(), true);
  Release(*pour);
}

// [SECTION] clean-up and per frame

void TubeChangeAnimationLiquid::CleanUp() {
  for (const auto& pour : m_pours) {
    if (!pour->busy) continue;
    SetRootActive(pour->realFrom.Get(), true);
    SetRootActive(pour->realTo.Get(), true);
    if (SceneObject* root = pour->from ? pour->from->Root().Get() : nullptr) {
      root->GetNode().SetWorldRotation(Quaternion::Identity());
    }
    Release(*pour);
  }
  // Streams of pours stopped from outside end with them, and so does their sound.
  if (m_streams > 0) {
    m_streams = 0;
    if (SoundEffects* effects = AudioEffects()) effects->StopPouringEffect();
  }
}

void TubeChangeAnimationLiquid::LateUpdate() {
  // The target proxy stays on the real target, which a lowering or lift begun before the pour
  // may still be moving while it is hidden.
  for (const auto& pour : m_pours) {
    if (!pour->busy) continue;
    const TubeViewBase* real = pour->realTo.Get();
    SceneObject* proxy = pour->to ? pour->to->Root().Get() : nullptr;
    if (real != nullptr && proxy != nullptr && proxy->ActiveSelf()) proxy->GetNode().SetWorldPosition(RootPosition(*real));
  }
}

// [SECTION] motion

Routine TubeChangeAnimationLiquid::Translate(Ref<SceneObject> object, Vector3 target, float speed) {
  return Follow(std::move(object), [target] { return target; }, speed);
}

Routine TubeChangeAnimationLiquid::Follow(Ref<SceneObject> object, std::function<Vector3()> target, float speed) {
  const bool instant = !(speed > 0.0F) || !std::isfinite(speed);
  while (SceneObject* live = object.Get()) {
    Node& node = live->GetNode();
    const Vector3 there = target();
    if (node.WorldPosition() == there) {
      node.SetWorldPosition(there);
      break;
    }
    node.SetWorldPosition(instant ? there : Vector3::MoveTowards(node.WorldPosition(), there, speed * Time::DeltaTime()));
    co_await NextFrame{};
  }
}

Routine TubeChangeAnimationLiquid::Rotate(Ref<SceneObject> object, Quaternion target, float degreesPerSecond) {
  const bool instant = !(degreesPerSecond > 0.0F) || !std::isfinite(degreesPerSecond);
  while (SceneObject* live = object.Get()) {
    Node& node = live->GetNode();
    if (node.WorldRotation() == target) {
      node.SetWorldRotation(target);
      break;
    }
    node.SetWorldRotation(instant ? target
                                  : Quaternion::RotateTowards(node.WorldRotation(), target,
                                                              degreesPerSecond * Time::DeltaTime()));
    co_await NextFrame{};
  }
}

}  // namespace vials
