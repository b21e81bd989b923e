#include "interaction/tube_change_animation_liquid.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/base/errors.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "presentation/liquid_body.h"
#include "presentation/liquid_surface.h"

namespace vials {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292F;
// The hanging glass keeps this far over the tubes under it, and its lip over the target's mouth.
constexpr float HANG_CLEARANCE = 0.2F;
// As far over the target's rim as a glass turned mouth down still hangs clear of it.
constexpr float LIP_OVER_MOUTH = 0.3F;
constexpr float LIP_PAST_MIDDLE = 0.2F;

TubeSegmentViewLiquid* LiquidLayer(const TubeViewBase& view, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= view.Segments().size()) return nullptr;
  auto* layer = dynamic_cast<TubeSegmentViewLiquid*>(view.Segments()[static_cast<std::size_t>(index)].Get());
  if (layer == nullptr) throw std::bad_cast();
  return layer;
}

void SetRootActive(const TubeViewBase* view, bool active) {
  if (view == nullptr) return;
  if (SceneObject* root = view->Root().Get()) root->SetActive(active);
}

// Switches the drawing of a real view on or off; the view itself, its tap target with it, stays.
void SetDrawn(const TubeViewBase* view, bool drawn) {
  if (view == nullptr) return;
  SceneObject* root = view->Root().Get();
  std::vector<Renderer*> renderers;
  (root != nullptr ? *root : view->Object()).GetComponentsInChildren(renderers, true);
  for (Renderer* renderer : renderers) {
    if (renderer->Enabled() != drawn) renderer->SetEnabled(drawn);
  }
  // The liquid's body rests with its drawing; switched on again in the frame its proxy goes, it
  // takes over the proxy's slosh.
  std::vector<LiquidBody*> bodies;
  (root != nullptr ? *root : view->Object()).GetComponentsInChildren(bodies, true);
  for (LiquidBody* body : bodies) {
    if (body->Enabled() != drawn) body->SetEnabled(drawn);
  }
}

Node& RootNode(const TubeViewBase& view) {
  SceneObject* root = view.Root().Get();
  return root != nullptr ? root->GetNode() : view.GetNode();
}

Vector3 RootPosition(const TubeViewBase& view) { return RootNode(view).WorldPosition(); }

Quaternion TurnOf(float degrees) { return Quaternion::Euler(0.0F, 0.0F, degrees); }

void Place(SceneObject* root, const Pose& pose, float z) {
  if (root == nullptr) return;
  root->GetNode().SetWorldPositionAndRotation({pose.root.x, pose.root.y, z}, TurnOf(pose.degrees));
}

// Smooth at both ends: the carry sets off and arrives gently.
float Ease(float t) {
  const float c = math::Clamp01(t);
  return c * c * (3.0F - 2.0F * c);
}

}  // namespace

// [SECTION] TubeLineFixeStart

void TubeLineFixeStart::LateUpdate() {
  vials::LineRenderer* line = m_lineRenderer.Get();
  const Node* start = m_start.Get();
  if (line != nullptr && start != nullptr) line->SetPosition(0, start->WorldPosition() + m_offset);
}

// [SECTION] geometry

float TubeChangeAnimationLiquid::PourTiltDegrees(const TubeViewBase& from, float layers) const {
  // The editor's angles (the fuller the glass, the less it tilts), or as far as the liquid needs
  // to reach the lip where that is further (liquid_surface.h): the top layer's surface at the
  // lip, and mouth down for the last of it.
  const int capacity = from.SegmentsCount();
  const float above = capacity > 0 ? std::max(0.0F, layers - 1.0F) / static_cast<float>(capacity) : 0.0F;
  const float angle = math::Lerp(m_rotationMax, m_rotationMin, above);
  const auto* body = from.GetComponent<LiquidBody>();
  if (body == nullptr) return angle;
  return std::max(angle, static_cast<float>(liquid::SpillTilt(body->Glass(), std::max(0.0F, layers))));
}

PourGeometry TubeChangeAnimationLiquid::CalculateInitialParams(const TubeViewBase& from, const TubeViewBase& to,
                                                              int segmentFromIndex, int count) const {
  PourGeometry g;
  g.fromPosition = RootPosition(from);
  g.toPosition = RootPosition(to);
  // A target in the left part of the screen, or a source in the right part, pours from the
  // target's right side.
  g.inversion = g.toPosition.x < -0.01F || g.fromPosition.x > 0.01F ? 1.0F : -1.0F;
  const auto layers = static_cast<float>(segmentFromIndex + 1);
  g.startAngle = PourTiltDegrees(from, layers);
  g.endAngle = PourTiltDegrees(from, layers - static_cast<float>(std::max(1, count)));
  g.startRotation = TurnOf(g.startAngle * g.inversion);
  g.endRotation = TurnOf(g.endAngle * g.inversion);

  const float height = from.Height();
  const LayoutView* layout = m_layoutView.Get();
  const float width = layout != nullptr ? layout->ItemWidth() : 0.0F;
  const Vector3& o = m_toRelativeOffset;
  auto hangAt = [&](float angle) {
    return Vector3{g.toPosition.x + g.inversion * (std::sin(angle * DEGREES_TO_RADIANS) * height + width) + o.x,
                   g.toPosition.y + 1.5F * to.Height() + o.y, g.toPosition.z + o.z};
  };
  g.startRotated = hangAt(g.startAngle);
  g.endRotated = hangAt(g.endAngle);
  return g;
}

Box TubeChangeAnimationLiquid::Picture() const { return PictureBox(GetScene()); }

Vector3 TubeChangeAnimationLiquid::HangRoot(const Pour& pour, float degrees) const {
  const PourGeometry& g = pour.geometry;
  const TubeViewBase* to = pour.to.Get();
  const float height = pour.from != nullptr ? pour.from->Height() : 0.0F;
  const LayoutView* layout = m_layoutView.Get();
  const float width = layout != nullptr ? layout->ItemWidth() : 0.0F;
  const Vector3& o = m_toRelativeOffset;
  Vector3 root{g.toPosition.x + g.inversion * (std::sin(degrees * DEGREES_TO_RADIANS) * height + width) + o.x,
               g.toPosition.y + 1.5F * (to != nullptr ? to->Height() : height) + o.y, g.toPosition.z + o.z};
  if (pour.board.empty()) return root;
  // Over the board the lip stands over the target's mouth, a little towards the side the glass
  // hangs on, and the glass just clear of the tubes under it.
  const Quad quad = vials::Place(pour.glass, {{0.0F, 0.0F}, degrees * g.inversion});
  const Vector2 lip = LipFromRoot(pour, degrees * g.inversion);
  const float bottom = Bounds(quad).bottom;
  root.x = g.toPosition.x + g.inversion * LIP_PAST_MIDDLE - lip.x;
  root.y = std::max(pour.hangFloor + HANG_CLEARANCE - bottom, pour.mouth + LIP_OVER_MOUTH - lip.y);
  return root;
}

Pose TubeChangeAnimationLiquid::HangPose(const Pour& pour, float degrees) const {
  const Vector3 root = HangRoot(pour, degrees);
  return {{root.x, root.y}, degrees * pour.geometry.inversion};
}

void TubeChangeAnimationLiquid::FitToBoard(Pour& pour, const TubeViewBase& from) const {
  pour.glass = GlassBox(from);
  pour.shaped = false;
  if (const auto* body = from.GetComponent<LiquidBody>(); body != nullptr && body->Frame() != nullptr) {
    pour.shaped = true;
    pour.shape = body->Glass();
    const Vector3 frame = RootNode(from).InverseTransformPoint(body->Frame()->WorldPosition());
    pour.frameOffset = {frame.x, frame.y};
  }
  pour.board.clear();
  if (const LevelView* level = m_levelView.Get()) pour.board = BoardGlasses(*level, &from);
  pour.mouth = pour.realTo != nullptr ? WorldGlassBox(*pour.realTo).top : 0.0F;
  // The height to keep over: the tallest glass of the target's row under the hanging glass.
  auto floorUnder = [&](const Pour& p) {
    float floor = p.mouth;
    for (float angle : {p.geometry.startAngle, p.geometry.endAngle}) {
      Pour probe = p;
      probe.board.clear();
      const Box b = Bounds(vials::Place(p.glass, HangPose(probe, angle)));
      for (const Box& glass : p.board) {
        const bool under = glass.right > b.left && glass.left < b.right;
        const bool sameRow = glass.top > p.mouth - 0.5F && glass.top < p.mouth + 0.5F;
        if (under && sameRow) floor = std::max(floor, glass.top);
      }
    }
    return floor;
  };
  pour.hangFloor = floorUnder(pour);

  // The usual side, unless the tilted glass would leave the picture there, or could not be
  // carried there clear of the board, and does better on the other.
  const Box picture = Picture();
  const Vector3 from3 = pour.geometry.fromPosition;
  const Pose home{{from3.x, from3.y}, 0.0F};
  auto plan = [&](const Pour& p) { return PlanCarry(p.glass, home, HangPose(p, p.geometry.startAngle), p.board, picture); };
  auto outside = [&](const Pour& p) {
    float worst = 0.0F;
    if (picture.Empty()) return worst;
    for (float angle : {p.geometry.startAngle, p.geometry.endAngle}) {
      worst = std::max(worst, Outside(vials::Place(p.glass, HangPose(p, angle)), picture));
    }
    return worst;
  };
  Carry usual = plan(pour);
  const float usualOut = outside(pour);
  if (usualOut <= 0.0F && usual.depth <= 0.0F) {
    pour.carry = std::move(usual.keys);
    return;
  }
  Pour other = pour;
  other.geometry.inversion = -pour.geometry.inversion;
  other.geometry.startRotation = TurnOf(other.geometry.startAngle * other.geometry.inversion);
  other.geometry.endRotation = TurnOf(other.geometry.endAngle * other.geometry.inversion);
  other.hangFloor = floorUnder(other);
  const float otherOut = outside(other);
  Carry alternative = plan(other);
  const bool flip = usualOut > 0.0F ? otherOut < usualOut : otherOut <= 0.0F && alternative.depth < usual.depth;
  if (!flip) {
    pour.carry = std::move(usual.keys);
    return;
  }
  pour.geometry = other.geometry;
  pour.hangFloor = other.hangFloor;
  pour.carry = std::move(alternative.keys);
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
  // The live model already holds the move: the poured layers sit in the target's landing slots,
  // the lowest one the source's top before the pour.
  auto& fromSegments = pour.modelFrom.Segments();
  auto& toSegments = pour.modelTo.Segments();
  const auto landing = static_cast<std::size_t>(std::max(0, pour.segmentToIndex));
  if (landing < toSegments.size()) {
    const std::vector<TubeSegmentModel> moved(toSegments.begin() + static_cast<std::ptrdiff_t>(landing), toSegments.end());
    toSegments.resize(landing);
    const auto kept = static_cast<std::size_t>(std::max(0, pour.segmentFromIndex + 1 - static_cast<int>(moved.size())));
    fromSegments.resize(std::min(fromSegments.size(), kept));
    fromSegments.insert(fromSegments.end(), moved.rbegin(), moved.rend());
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

TubeChangeAnimationLiquid::Pour* TubeChangeAnimationLiquid::Find(std::uint64_t move) {
  for (const auto& pour : m_pours) {
    if (pour->busy && pour->move == move) return pour.get();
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
  pour.holdsFrom = false;
  pour.holdsTo = false;
  pour.board.clear();
  pour.busy = false;
}

int TubeChangeAnimationLiquid::PoursInFlight() const {
  return static_cast<int>(std::count_if(m_pours.begin(), m_pours.end(), [](const auto& pour) { return pour->busy; }));
}

bool TubeChangeAnimationLiquid::Holds(const TubeViewBase* view) const {
  if (view == nullptr) return false;
  return std::any_of(m_pours.begin(), m_pours.end(), [view](const auto& pour) {
    return pour->busy && ((pour->holdsFrom && pour->realFrom == view) || (pour->holdsTo && pour->realTo == view));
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

bool TubeChangeAnimationLiquid::Drawn(const TubeViewBase& view) {
  const SceneObject* root = view.Root().Get();
  std::vector<Renderer*> renderers;
  (root != nullptr ? *root : view.Object()).GetComponentsInChildren(renderers, true);
  return std::all_of(renderers.begin(), renderers.end(), [](const Renderer* r) { return r->Enabled(); });
}

// [SECTION] the state of the pours

Vector2 TubeChangeAnimationLiquid::LipFromRoot(const Pour& pour, float turn) {
  const float a = turn * DEGREES_TO_RADIANS;
  auto turned = [a](const Vector2& v) {
    return Vector2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
  };
  if (pour.shaped) {
    // The liquid's own glass: the rim's lowest point as the glass stands (liquid_surface.h).
    const Point2 lip = liquid::LowestLip(pour.shape, turn);
    return turned(pour.frameOffset + Vector2{static_cast<float>(lip.x), static_cast<float>(lip.y)});
  }
  const Vector2 left = turned({pour.glass.left, pour.glass.top});
  const Vector2 right = turned({pour.glass.right, pour.glass.top});
  return left.y < right.y ? left : right;
}

Vector3 TubeChangeAnimationLiquid::LipPoint(const Pour& pour) {
  const TubeViewBase* proxy = pour.from.Get();
  if (proxy == nullptr) return {};
  const Node& root = RootNode(*proxy);
  float turn = root.WorldEulerAngles().z;
  if (turn > 180.0F) turn -= 360.0F;
  // In the liquid's own frame, where its glass is drawn.
  if (const auto* body = proxy->GetComponent<LiquidBody>(); pour.shaped && body != nullptr && body->Frame() != nullptr) {
    const Point2 lip = liquid::LowestLip(pour.shape, turn);
    return body->Frame()->TransformPoint({static_cast<float>(lip.x), static_cast<float>(lip.y), 0.0F});
  }
  const Vector3 at = root.WorldPosition();
  const Vector2 lip = LipFromRoot(pour, turn);
  return {at.x + lip.x, at.y + lip.y, at.z};
}

Vector3 TubeChangeAnimationLiquid::StreamOrigin(const Pour& pour) {
  // The liquid leaves the glass over its lowest lip, a stream's half width in from the rim.
  const Vector3 lip = LipPoint(pour);
  const LineRenderer* line = pour.lineRenderer.Get();
  const float inset = line != nullptr ? line->Width() * 0.5F : 0.0F;
  return {lip.x - pour.geometry.inversion * inset, lip.y, lip.z};
}

Vector3 TubeChangeAnimationLiquid::SurfacePoint(const Pour& pour) {
  const TubeViewBase* proxy = pour.from.Get();
  if (proxy == nullptr) return {};
  if (const auto* body = proxy->GetComponent<LiquidBody>(); body != nullptr && body->Frame() != nullptr) {
    const Vector3 axis = body->Frame()->WorldPosition();
    return {axis.x, body->SurfaceWorldHeight(), axis.z};
  }
  const Node* segments = proxy->SegmentsRoot().Get();
  float top = 0.0F;
  for (const Ref<TubeSegmentViewBase>& segment : proxy->Segments()) {
    const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(segment.Get());
    const SceneObject* root = layer != nullptr ? layer->Root().Get() : nullptr;
    if (root == nullptr || !root->ActiveSelf()) continue;
    const float pivot = layer->Pivot() ? layer->Pivot()->LocalPosition().y : 0.0F;
    top = std::max(top, root->GetNode().LocalPosition().y + proxy->SegmentHeight() * (pivot + 1.0F));
  }
  return segments != nullptr ? segments->TransformPoint({0.0F, top, 0.0F}) : RootPosition(*proxy);
}

std::vector<TubeChangeAnimationLiquid::PourState> TubeChangeAnimationLiquid::Pours() const {
  std::vector<PourState> states;
  for (const auto& pour : m_pours) {
    if (!pour->busy || pour->from == nullptr) continue;
    const Node& root = RootNode(*pour->from);
    float tilt = std::fabs(root.WorldEulerAngles().z);
    if (tilt > 180.0F) tilt = 360.0F - tilt;
    states.push_back({.from = pour->fromModelIndex,
                      .to = pour->toModelIndex,
                      .layers = pour->count,
                      .tilt = tilt,
                      .lip = LipPoint(*pour),
                      .surface = SurfacePoint(*pour),
                      .stream = pour->streaming,
                      .glass = vials::Place(pour->glass, {{root.WorldPosition().x, root.WorldPosition().y},
                                                          root.WorldEulerAngles().z})});
  }
  return states;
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
    // The layers drained by the proxy's last pour, and the stack a levelling liquid turned, rest again.
    if (Node* segments = proxy.SegmentsRoot().Get()) segments->SetLocalRotation(Quaternion::Identity());
    for (const Ref<TubeSegmentViewBase>& segment : proxy.Segments()) {
      if (auto* layer = dynamic_cast<TubeSegmentViewLiquid*>(segment.Get())) {
        if (Node* pivot = layer->Pivot().Get()) pivot->SetLocalPosition(Vector3::Zero());
      }
    }
    SetRootActive(&proxy, true);
    // Its liquid laid out now, so that the frame that hides the real tube shows the proxy's.
    if (auto* body = proxy.GetComponent<LiquidBody>()) body->Refresh();
  }
  SetDrawn(&from, false);
  SetDrawn(&to, false);
  pour.holdsFrom = true;
  pour.holdsTo = true;
}

float TubeChangeAnimationLiquid::StreamSeconds(int layers) const {
  return m_streamLead + m_streamLayer * static_cast<float>(std::max(1, layers));
}

float TubeChangeAnimationLiquid::CarrySeconds(const PoseTrack& track) const {
  if (!(m_speed > 0.0F) || !std::isfinite(m_speed)) return 0.0F;
  return math::Clamp(track.Length() / m_speed, m_carryMin, m_carryMax);
}

Routine TubeChangeAnimationLiquid::CarryAlong(Pour* pour, PoseTrack track, std::function<Vector3()> liveEnd) {
  const Ref<SceneObject> root = pour->from->Root();
  const float z = root ? root->GetNode().WorldPosition().z : 0.0F;
  const float seconds = CarrySeconds(track);
  const Pose plannedEnd = track.At(1.0F);
  float elapsed = 0.0F;
  for (;;) {
    const float t = seconds > 0.0F ? elapsed / seconds : 1.0F;
    Pose pose = track.At(Ease(t));
    // An end that moves meanwhile (a lift still running on the hidden tube) is met exactly.
    if (liveEnd) {
      const Vector3 end = liveEnd();
      pose.root += (Vector2{end.x, end.y} - plannedEnd.root) * Ease(t);
    }
    SceneObject* live = root.Get();
    if (live == nullptr) co_return;
    Place(live, pose, z);
    if (t >= 1.0F) break;
    co_await NextFrame{};
    elapsed += Time::DeltaTime();
  }
}

Routine TubeChangeAnimationLiquid::MoveTubeForwardRoutine(TubeMove move) {
  TubeViewBase* source = move.from.Get();
  TubeViewBase* target = move.to.Get();
  if (source == nullptr || target == nullptr) co_return;
  Pour* pour = Acquire();
  // Without proxies the move lands unanimated: the selection still refreshes both views.
  if (pour == nullptr) co_return;
  pour->move = move.id;
  pour->segmentFromIndex = move.fromIndex;
  pour->segmentToIndex = move.toIndex;
  pour->count = std::max(1, move.count);
  pour->fill = static_cast<float>(move.fromIndex + 1);
  pour->realFrom = move.from;
  pour->realTo = move.to;
  pour->fromModelIndex = source->ModelIndex();
  pour->toModelIndex = target->ModelIndex();
  CalculateModels(*pour, *source, *target);
  pour->geometry = CalculateInitialParams(*source, *target, move.fromIndex, pour->count);
  FitToBoard(*pour, *source);
  const Pose hang = HangPose(*pour, pour->geometry.startAngle);
  pour->geometry.startRotated = {hang.root.x, hang.root.y, pour->geometry.startRotated.z};
  const Pose end = HangPose(*pour, pour->geometry.endAngle);
  pour->geometry.endRotated = {end.root.x, end.root.y, pour->geometry.endRotated.z};
  SetupTubes(*pour, *source, *target);

  PoseTrack track(pour->carry, m_speed / std::max(1.0F, m_speedRotation));
  // The pouring sound sets in as the glass gets there.
  if (!m_soundOn && m_streams == 0) {
    m_soundOn = true;
    if (SoundEffects* effects = AudioEffects()) effects->PlayPouringLeadIn(CarrySeconds(track));
  }
  Routine carry = CarryAlong(pour, std::move(track), {});
  co_await carry;
}

// [SECTION] segment

void TubeChangeAnimationLiquid::StartStream(Pour& pour) {
  // One pouring sound for however many streams run at once: it starts with the first and
  // stops with the last.
  if (m_streams++ == 0) {
    m_soundOn = true;
    if (SoundEffects* effects = AudioEffects()) effects->PlayPouringEffect();
  }
  pour.streaming = true;
  LineRenderer* line = pour.lineRenderer.Get();
  if (line == nullptr) return;
  const auto& segments = pour.modelFrom.Segments();
  const auto moved = static_cast<std::size_t>(std::max(0, pour.segmentFromIndex));
  const Color color = moved < segments.size() ? segments[moved].Color() : Color::White();
  line->SetStartColor(color);
  line->SetEndColor(color);
  UpdateStream(pour);
  line->SetEnabled(true);
}

void TubeChangeAnimationLiquid::UpdateStream(Pour& pour) {
  LineRenderer* line = pour.lineRenderer.Get();
  if (line == nullptr || pour.to == nullptr) return;
  // It falls to the target's floor: the liquid's when the view has one, its root's otherwise,
  // raised by half the stream's width so that the round end stays inside the glass; the
  // target's own liquid, drawn over it, hides what reaches below its surface.
  const Node* floor = pour.to->SegmentsRoot().Get();
  const SceneObject* toRoot = pour.to->Root().Get();
  float bottom = floor != nullptr    ? floor->WorldPosition().y + line->Width() * 0.5F
                 : toRoot != nullptr ? toRoot->GetNode().WorldPosition().y
                                     : pour.geometry.toPosition.y;
  // Onto the target's liquid as its body last laid it out, its round end just inside.
  if (const auto* body = pour.to->GetComponent<LiquidBody>(); body != nullptr && body->Frame() != nullptr) {
    bottom = body->SurfaceWorldHeight() + line->Width() * 0.5F;
  }
  const Vector3 origin = StreamOrigin(pour);
  const float lowest = std::min(bottom, origin.y);
  // Once the source has poured its last layer the stream's tail falls after it, in the time the
  // liquid takes to reach the target.
  const float lead = m_streamLead;
  const float poured = m_streamLayer * static_cast<float>(pour.count);
  const float tail = lead > 0.0F ? math::Clamp01((pour.streamTime - poured) / lead) : 0.0F;
  line->SetPosition(0, {origin.x, math::Lerp(origin.y, lowest, tail), origin.z});
  line->SetPosition(1, {origin.x, lowest, 1.0F});
}

void TubeChangeAnimationLiquid::StopStream(Pour& pour) {
  if (LineRenderer* line = pour.lineRenderer.Get()) line->SetEnabled(false);
  if (!pour.streaming) return;
  pour.streaming = false;
  if (m_streams > 0 && --m_streams == 0) {
    m_soundOn = false;
    if (SoundEffects* effects = AudioEffects()) effects->StopPouringEffect();
  }
}

Routine TubeChangeAnimationLiquid::MoveSegmentRoutine(TubeMove move) {
  Pour* pour = Find(move.id);
  if (pour == nullptr) co_return;
  const Ref<TubeViewLiquid> from = pour->from;
  const Ref<TubeViewLiquid> to = pour->to;
  // The poured layers in both proxies: the source's from its top down, the target's from its
  // landing slot up, each the moved colour, the target's shown only once they begin to rise.
  const int count = pour->count;
  const auto& segments = pour->modelFrom.Segments();
  const auto movedSlot = static_cast<std::size_t>(std::max(0, pour->segmentFromIndex));
  for (int j = 0; j < count; ++j) {
    if (TubeSegmentViewLiquid* layer = LiquidLayer(*to, pour->segmentToIndex + j)) {
      if (movedSlot < segments.size()) layer->Setup(&segments[movedSlot]);
      if (Node* pivot = layer->Pivot().Get()) pivot->SetLocalPosition(-Vector3::Up());
      if (SceneObject* root = layer->Root().Get()) root->SetActive(false);
    }
  }
  pour->streamTime = 0.0F;
  StartStream(*pour);
  const float lead = m_streamLead;
  const float perLayer = m_streamLayer > 0.0F ? m_streamLayer : 0.0F;
  const float seconds = StreamSeconds(count);
  const float z = from->Root() ? from->Root()->GetNode().WorldPosition().z : 0.0F;
  const auto start = static_cast<float>(pour->segmentFromIndex + 1);
  float elapsed = 0.0F;
  for (;;) {
    if (from == nullptr || to == nullptr) co_return;
    const bool done = !(elapsed < seconds) || !(perLayer > 0.0F);
    for (int j = 0; j < count; ++j) {
      // Layer j of the source drains in its own stretch of the stream, and the target's layer j
      // rises a lead later, as the liquid gets there.
      const float drained = done ? 1.0F : math::Clamp01((elapsed - perLayer * static_cast<float>(j)) / perLayer);
      const float risen = done ? 1.0F : math::Clamp01((elapsed - lead - perLayer * static_cast<float>(j)) / perLayer);
      // Only what changes is set: a layer at rest draws as it did.
      auto place = [](Node* pivot, float y) {
        if (pivot != nullptr && !(pivot->LocalPosition().y == y)) pivot->SetLocalPosition({0.0F, y, 0.0F});
      };
      if (TubeSegmentViewLiquid* layer = LiquidLayer(*from, pour->segmentFromIndex - j)) {
        place(layer->Pivot().Get(), -drained);
        // A drained layer goes: below the layer under it, it would show again as that one drains.
        if (SceneObject* root = layer->Root().Get(); root != nullptr && drained >= 1.0F && root->ActiveSelf()) {
          root->SetActive(false);
        }
      }
      if (TubeSegmentViewLiquid* layer = LiquidLayer(*to, pour->segmentToIndex + j)) {
        if (SceneObject* root = layer->Root().Get(); root != nullptr && risen > 0.0F && !root->ActiveSelf()) {
          root->SetActive(true);
        }
        place(layer->Pivot().Get(), risen - 1.0F);
      }
    }
    // The glass tilts further as it empties, its lip kept over the target.
    const float drainedLayers = done ? static_cast<float>(count)
                                     : math::Clamp(elapsed / perLayer, 0.0F, static_cast<float>(count));
    pour->fill = start - drainedLayers;
    Place(from->Root().Get(), HangPose(*pour, PourTiltDegrees(*from, pour->fill)), z);
    if (done) break;
    co_await NextFrame{};
    elapsed += Time::DeltaTime();
    pour->streamTime = elapsed;
  }
  StopStream(*pour);
}

// [SECTION] backward

Routine TubeChangeAnimationLiquid::MoveTubeBackwardRoutine(TubeMove move, int /*landing*/) {
  Pour* pour = Find(move.id);
  if (pour == nullptr) co_return;
  const Ref<TubeViewBase> from = move.from;
  const Ref<TubeViewBase> to = move.to;
  // The target shows its new layers now (the selection has just set it up): it is let go.
  SetRootActive(pour->to.Get(), false);
  SetDrawn(to.Get(), true);
  pour->holdsTo = false;

  // Home is where the real source stands now: a lift still running when the pour began has
  // gone on moving the hidden tube, and the proxy lands exactly on it.
  const Vector3 planned = pour->geometry.fromPosition;
  auto home = [from, planned] {
    const TubeViewBase* real = from.Get();
    return real != nullptr ? RootPosition(*real) : planned;
  };
  const Ref<SceneObject> root = pour->from->Root();
  const Vector3 here = root ? root->GetNode().WorldPosition() : planned;
  const float tilt = root ? root->GetNode().WorldEulerAngles().z : 0.0F;
  const Pose hung{{here.x, here.y}, tilt > 180.0F ? tilt - 360.0F : tilt};
  // The way back: up to where the stream began, then the way there backwards.
  std::vector<Pose> keys{hung};
  keys.insert(keys.end(), pour->carry.rbegin(), pour->carry.rend());
  if (keys.size() == 1) keys.push_back({{planned.x, planned.y}, 0.0F});
  Routine carry = CarryAlong(pour, PoseTrack(std::move(keys), m_speed / std::max(1.0F, m_speedRotation)), home);
  co_await carry;
  // The source is back and takes taps again: its real view already shows it after the move,
  // its liquid sloshing on where the proxy's left off.
  SetRootActive(pour->from.Get(), false);
  SetDrawn(from.Get(), true);
  pour->holdsFrom = false;
  if (TubeSelectAnimation* select = m_selectAnimation.Get()) {
    Routine lower = select->PlayAnimationRoutine(from, false);
    co_await lower;
  }
  if (Pour* still = Find(move.id)) Release(*still);
}

// [SECTION] clean-up and per frame

void TubeChangeAnimationLiquid::CleanUp() {
  for (const auto& pour : m_pours) {
    if (!pour->busy) continue;
    SetDrawn(pour->realFrom.Get(), true);
    SetDrawn(pour->realTo.Get(), true);
    if (SceneObject* root = pour->from ? pour->from->Root().Get() : nullptr) {
      root->GetNode().SetWorldRotation(Quaternion::Identity());
    }
    Release(*pour);
  }
  // Streams of pours stopped from outside end with them, and so does their sound.
  if (m_streams > 0 || m_soundOn) {
    m_streams = 0;
    m_soundOn = false;
    if (SoundEffects* effects = AudioEffects()) effects->StopPouringEffect();
  }
}

void TubeChangeAnimationLiquid::LateUpdate() {
  for (const auto& pour : m_pours) {
    if (!pour->busy) continue;
    // The target proxy stays on the real target, which a lowering or lift begun before the pour
    // may still be moving while it is hidden.
    const TubeViewBase* real = pour->realTo.Get();
    SceneObject* proxy = pour->to ? pour->to->Root().Get() : nullptr;
    if (pour->holdsTo && real != nullptr && proxy != nullptr && proxy->ActiveSelf()) {
      proxy->GetNode().SetWorldPosition(RootPosition(*real));
    }
    // The stream leaves the lip wherever the glass has moved it this frame.
    if (pour->streaming) UpdateStream(*pour);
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
