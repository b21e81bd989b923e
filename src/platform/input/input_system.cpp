/*
 * Turns queued pointer and text events into calls on scene components. The pointer and text calls
 * only fill m_queue; Dispatch later swaps that queue out and works through it in order. Press,
 * move and release events hit-test the scene with Raycast, whose HitWalk visits the node tree, and
 * then climb from the hit object to the nearest live handler. Hover, press and click targets are
 * kept per pointer id between events, while a single selection is shared by all pointers and
 * receives the text. Handlers may change the scene, so targets are looked up or checked again just
 * before delivery.
 */
#include "platform/input/input_system.h"

#include <cmath>

#include "platform/input/capsule_collider.h"
#include "platform/input/ui_hit_target.h"
#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// [SECTION] hit testing


struct UiContext {
  // Meaningful only while layer is above 0; Visit reads it for UI targets alone.
  Affine toPixels;
  int layer = 0;  // 0: not under a canvas
};

// Walks the scene as the drawer does, keeping the top-most UI hit and the nearest collider.
struct HitWalk {
  Point2 pixel;
  Vector2 worldPoint;
  bool testWorld = false;
  int frameWidth = 0;
  int frameHeight = 0;
  // Counts visited objects in pre-order, parents before children and across all roots, so it
  // serves as the last tie-break of the sort key.
  std::int64_t order = 0;

  const Component* uiBest = nullptr;
  SortKey uiKey;
  Affine uiToPixels;
  const CapsuleCollider* worldBest = nullptr;
  float worldZ = 0.0F;

  // The context is taken by value: a canvas found here applies to this object and its subtree but
  // does not leak to siblings. An inactive or destroyed object cuts off its whole subtree.
  void Visit(const Node& node, UiContext context) {
    SceneObject& object = node.Object();
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    const std::int64_t here = order++;
    // Canvases are looked for in a pass of their own, so a graphic listed before the canvas on the
    // same object still gets the canvas's placement. A nested canvas replaces the outer one for
    // everything below it.
    for (const auto& owned : object.Components()) {
      Component* component = owned.get();
      if (auto* canvas = dynamic_cast<CanvasSpace*>(component); canvas != nullptr && component->Enabled()) {
        context.toPixels = canvas->CanvasToPixels(frameWidth, frameHeight);
        context.layer = canvas->Layer();
      }
    }
    for (const auto& owned : object.Components()) {
      Component* component = owned.get();
      if (!component->IsActiveAndEnabled()) continue;
      if (context.layer > 0) {
        const auto* target = dynamic_cast<const UiHitTarget*>(component);
        if (target == nullptr || !target->RaycastTarget()) continue;
        const auto* renderer = dynamic_cast<const Renderer*>(component);
        const int sortingOrder = renderer != nullptr ? renderer->SortingOrder() : 0;
        const SortKey key{context.layer, node.WorldPosition().z, sortingOrder, here};
        // Equal keys: the later one is drawn later (the painter's sort is stable).
        if (uiBest != nullptr && DrawnBefore(key, uiKey)) continue;
        // The geometric test comes last, so it runs only for targets that would win on drawing
        // order.
        if (!target->ContainsPixel(context.toPixels, pixel)) continue;
        uiBest = component;
        uiKey = key;
        uiToPixels = context.toPixels;
      } else if (testWorld) {
        const auto* collider = dynamic_cast<const CapsuleCollider*>(component);
        if (collider == nullptr) continue;
        // The pointer gives only x and y in the world, so the point is tested at the depth of the
        // collider's own centre.
        const float z = node.TransformPoint(collider->Center()).z;
        // A tie goes to the later collider: with depths 2, 1 and 1 that all contain the point, the
        // second replaces the first and the third replaces the second.
        if (worldBest != nullptr && z > worldZ) continue;
        if (!collider->Contains({worldPoint.x, worldPoint.y, z})) continue;
        worldBest = collider;
        worldZ = z;
      }
    }
    for (const Node* child : node.Children()) Visit(*child, context);
  }
};

// The search starts at the node itself, so a canvas on the same object counts, and the nearest
// enabled one wins.
CanvasSpace* EnclosingCanvas(const Node& node) {
  for (const Node* current = &node; current != nullptr; current = current->Parent()) {
    for (const auto& owned : current->Object().Components()) {
      if (auto* canvas = dynamic_cast<CanvasSpace*>(owned.get()); canvas != nullptr && owned->Enabled()) return canvas;
    }
  }
  return nullptr;
}

// [SECTION] delivery

// Components of `object` that are live and implement H.
template <typename H, typename F>
bool DeliverOn(SceneObject& object, F&& call) {
  bool delivered = false;
  const auto& components = object.Components();
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    // Fetched and checked anew on each turn, because an earlier handler may have disabled,
    // destroyed or added components.
    Component* component = components[i].get();
    if (!component->IsAlive() || !component->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<H*>(component)) {
      delivered = true;
      call(*handler);
    }
  }
  return delivered;
}

template <typename H>
bool Handles(const SceneObject& object) {
  for (const auto& owned : object.Components()) {
    if (owned->IsAlive() && owned->IsActiveAndEnabled() && dynamic_cast<H*>(owned.get()) != nullptr) return true;
  }
  return false;
}

// The first object from `start` up its parents with a live handler of kind H.
template <typename H>
SceneObject* FindHandler(SceneObject* start) {
  // A null start gives null. A destroyed or inactive object on the way up ends the search; it is
  // not skipped in favour of its parents.
  for (Node* node = start != nullptr ? &start->GetNode() : nullptr; node != nullptr; node = node->Parent()) {
    SceneObject& object = node->Object();
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
    if (Handles<H>(object)) return &object;
  }
  return nullptr;
}

// Handlers can destroy or deactivate any object, so a pointer kept across a delivery has to pass
// this test before it is used again.
bool Usable(const SceneObject* object) { return object != nullptr && !object->IsDestroyed() && object->ActiveInHierarchy(); }

}  // namespace

// [SECTION] setup and queue

InputSystem::InputSystem(int frameWidth, int frameHeight)
    : m_frameWidth(frameWidth), m_frameHeight(frameHeight), m_self(std::make_shared<InputSystem*>(this)) {
  // Both event buffers get the same capacity because Dispatch swaps them, so each takes its turn
  // as the queue.
  m_queue.reserve(32);
  m_delivering.reserve(32);
  m_pointers.reserve(4);
}

// Whoever still holds the shared cell now reads null instead of the address of a dead input
// system.
InputSystem::~InputSystem() { *m_self = nullptr; }

void InputSystem::Install(Scene& scene) {
  // The camera knows the frame from the start, so what is laid out for the screen before the
  // first frame is drawn (the board's fit) sees the real shape.
  if (Camera* camera = Camera::Main(scene)) camera->SetPixelSize(m_frameWidth, m_frameHeight);
  // The scene's dispatcher holds the cell weakly, so it neither keeps it alive nor needs to be
  // removed when this object dies.
  std::weak_ptr<InputSystem*> self = m_self;
  scene.SetPointerDispatcher([self](Scene& target) {
    if (auto alive = self.lock(); alive && *alive != nullptr) (*alive)->Dispatch(target);
  });
}

void InputSystem::SetFrameSize(int width, int height) {
  m_frameWidth = width;
  m_frameHeight = height;
}

void InputSystem::Push(Queued event) {
  // A burst of mouse motion within one frame needs only its last position.
  if (event.kind == Queued::Kind::Move && !m_queue.empty() && m_queue.back().kind == Queued::Kind::Move &&
      m_queue.back().pointerId == event.pointerId) {
    // Only the newest queued event can be merged. Moves to (10,10) and (20,20) leave one at
    // (20,20), but a press between them keeps both, so the order around presses is preserved.
    m_queue.back().position = event.position;
    return;
  }
  m_queue.push_back(std::move(event));
}

void InputSystem::PointerMove(Vector2 pixel, int pointerId) { Push({Queued::Kind::Move, pointerId, pixel, {}, {}}); }
void InputSystem::PointerPress(Vector2 pixel, int pointerId) { Push({Queued::Kind::Press, pointerId, pixel, {}, {}}); }
void InputSystem::PointerRelease(Vector2 pixel, int pointerId) {
  Push({Queued::Kind::Release, pointerId, pixel, {}, {}});
}
void InputSystem::PointerLeave(int pointerId) { Push({Queued::Kind::Leave, pointerId, {}, {}, {}}); }
// Both halves are queued together and go through the normal press and release, so a click handler
// is called only if it is still found at that pixel on release.
void InputSystem::Click(Vector2 pixel, int pointerId) {
  PointerPress(pixel, pointerId);
  PointerRelease(pixel, pointerId);
}
void InputSystem::TypeText(std::string_view utf8) {
  if (!utf8.empty()) Push({Queued::Kind::Text, 0, {}, {}, std::string(utf8)});
}
void InputSystem::PressKey(EditKey key) { Push({Queued::Kind::Key, 0, {}, key, {}}); }

// Creates the state on first use. The reference points into a vector and a new id may move its
// elements, so don't hold it across a call with another id.
InputSystem::PointerState& InputSystem::Pointer(int id) {
  for (PointerState& state : m_pointers) {
    if (state.id == id) return state;
  }
  PointerState& state = m_pointers.emplace_back();
  state.id = id;
  return state;
}

// Queries use this lookup so that asking about an unknown pointer adds no state.
const InputSystem::PointerState* InputSystem::FindPointer(int id) const {
  for (const PointerState& state : m_pointers) {
    if (state.id == id) return &state;
  }
  return nullptr;
}

bool InputSystem::IsPointerDown(int pointerId) const {
  const PointerState* state = FindPointer(pointerId);
  return state != nullptr && state->down;
}

// This is the object that handles enter or exit, not the raw hit, so it is null over things
// without such a handler.
SceneObject* InputSystem::HoveredObject(int pointerId) const {
  const PointerState* state = FindPointer(pointerId);
  return state != nullptr ? state->hover.Get() : nullptr;
}

// [SECTION] dispatch

void InputSystem::Dispatch(Scene& scene) {
  // A selected object that went inactive has already cleared its own state.
  if (SceneObject* selected = m_selected.Get(); selected != nullptr && !selected->ActiveInHierarchy()) {
    // No OnDeselect is sent on this path.
    m_selected = nullptr;
  }
  // A resized window reaches the camera before this frame's late updates lay the screen out.
  if (Camera* camera = Camera::Main(scene)) camera->SetPixelSize(m_frameWidth, m_frameHeight);
  // Stays below the camera update, which has to happen in frames without events too.
  if (m_queue.empty()) return;
  m_delivering.clear();  // left over when a handler threw out of the last dispatch
  // Events that handlers queue during the loop land in the other vector: they wait for the next
  // dispatch and can't invalidate this iteration.
  m_delivering.swap(m_queue);
  for (const Queued& event : m_delivering) {
    switch (event.kind) {
      case Queued::Kind::Move: Move(scene, Pointer(event.pointerId), event.position); break;
      case Queued::Kind::Press: Press(scene, Pointer(event.pointerId), event.position); break;
      case Queued::Kind::Release: Release(scene, Pointer(event.pointerId), event.position, true); break;
      case Queued::Kind::Leave: Leave(Pointer(event.pointerId)); break;
      case Queued::Kind::Text:
      case Queued::Kind::Key: TextEvent(event); break;
    }
  }
  m_delivering.clear();
}

// The target is left null; callers set it before each delivery.
PointerEventData InputSystem::Data(const PointerState& state, const RaycastHit& hit) const {
  PointerEventData data;
  data.pointerId = state.id;
  data.position = state.position;
  data.pressPosition = state.pressPosition;
  data.worldPosition = hit.worldPosition;
  return data;
}

void InputSystem::Move(Scene& scene, PointerState& state, Vector2 pixel) {
  state.position = pixel;
  const RaycastHit hit = Raycast(scene, pixel);
  Hover(state, hit.object, hit);
}

// Takes the raw hit object and resolves it to the nearest enter handler, or failing that an exit
// handler. Moving from a button's label to its background resolves to the same owner, so nothing
// is sent.
void InputSystem::Hover(PointerState& state, SceneObject* over, const RaycastHit& hit) {
  SceneObject* owner = FindHandler<PointerEnterHandler>(over);
  if (owner == nullptr) owner = FindHandler<PointerExitHandler>(over);
  SceneObject* old = state.hover.Get();
  if (old == owner) return;
  // Stored before the exit call so that handlers already see the new hover.
  state.hover = owner;
  PointerEventData data = Data(state, hit);
  if (Usable(old)) {
    data.target = old;
    DeliverOn<PointerExitHandler>(*old, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  }
  // The exit handler may have destroyed the new owner or changed the hover, in which case the
  // enter is dropped.
  if (owner != nullptr && Usable(owner) && state.hover.Get() == owner) {
    data.target = owner;
    DeliverOn<PointerEnterHandler>(*owner, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

// A leave carries no pixel, so the event reports the pointer's last position and a default world
// position.
void InputSystem::Leave(PointerState& state) {
  SceneObject* old = state.hover.Get();
  state.hover = nullptr;
  if (!Usable(old)) return;
  PointerEventData data = Data(state, {});
  data.target = old;
  DeliverOn<PointerExitHandler>(*old, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
}

void InputSystem::Press(Scene& scene, PointerState& state, Vector2 pixel) {
  // A second press without a release (a lost event): the first one ends without a click.
  if (state.down) Release(scene, state, state.position, false);
  state.position = pixel;
  state.pressPosition = pixel;
  const RaycastHit hit = Raycast(scene, pixel);
  Hover(state, hit.object, hit);
  state.down = true;
  // The selection moves before the press is delivered, so the old object's OnDeselect runs ahead
  // of the new one's OnPointerDown.
  SetSelected(FindHandler<SelectHandler>(hit.object));

  PointerEventData data = Data(state, hit);
  SceneObject* pressed = FindHandler<PointerDownHandler>(hit.object);
  if (pressed != nullptr) {
    data.target = pressed;
    DeliverOn<PointerDownHandler>(*pressed, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  }
  // Found after the press, which may have destroyed or moved things.
  SceneObject* clicked = Usable(hit.object) ? FindHandler<PointerClickHandler>(hit.object) : nullptr;
  // With no down handler, the click object becomes the press target, so it can still receive the
  // matching up.
  state.press = pressed != nullptr ? pressed : clicked;
  state.clickTarget = clicked;
}

void InputSystem::Release(Scene& scene, PointerState& state, Vector2 pixel, bool click) {
  state.position = pixel;
  const RaycastHit hit = Raycast(scene, pixel);
  // A release without a press sends no up or click but still refreshes the hover below.
  if (state.down) {
    state.down = false;
    SceneObject* pressed = state.press.Get();
    SceneObject* clickTarget = state.clickTarget.Get();
    // Cleared before the handlers run; the local pointers carry the targets through the delivery.
    state.press = nullptr;
    state.clickTarget = nullptr;
    PointerEventData data = Data(state, hit);
    if (Usable(pressed)) {
      data.target = pressed;
      DeliverOn<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // Pressing one button and releasing over another gives no click. The lookup follows the up
    // call, so changes made there count.
    if (click && Usable(clickTarget) && FindHandler<PointerClickHandler>(hit.object) == clickTarget) {
      data.target = clickTarget;
      DeliverOn<PointerClickHandler>(*clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  // A lifted finger is over nothing, so the exit follows the up and click.
  if (m_kind == PointerKind::Touch) {
    Leave(state);
  } else {
    Hover(state, hit.object, hit);
  }
}

void InputSystem::TextEvent(const Queued& event) {
  SceneObject* selected = m_selected.Get();
  if (!Usable(selected)) return;
  DeliverOn<TextInputHandler>(*selected, [&](TextInputHandler& h) {
    // Asked at each delivery, since an earlier event of the same batch may have ended the editing.
    if (!h.AcceptsText()) return;
    if (event.kind == Queued::Kind::Text) {
      h.OnTextInput(event.text);
    } else {
      h.OnEditKey(event.key);
    }
  });
}

// [SECTION] selection

SceneObject* InputSystem::Selected() const { return m_selected.Get(); }

void InputSystem::SetSelected(SceneObject* object) {
  SceneObject* old = m_selected.Get();
  if (old == object) return;
  // Set before the callbacks. If OnDeselect selects something else, that nested choice stands and
  // the check below skips OnSelect for this object.
  m_selected = object;
  if (Usable(old)) DeliverOn<SelectHandler>(*old, [](SelectHandler& h) { h.OnDeselect(); });
  if (Usable(object) && m_selected.Get() == object) {
    DeliverOn<SelectHandler>(*object, [](SelectHandler& h) { h.OnSelect(); });
  }
}

bool InputSystem::WantsTextInput() const {
  SceneObject* selected = m_selected.Get();
  if (!Usable(selected)) return false;
  for (const auto& owned : selected->Components()) {
    auto* handler = dynamic_cast<const TextInputHandler*>(owned.get());
    if (handler != nullptr && owned->IsActiveAndEnabled() && handler->AcceptsText()) return true;
  }
  return false;
}

// [SECTION] raycast

RaycastHit InputSystem::Raycast(Scene& scene, Vector2 pixel) {
  HitWalk walk;
  walk.pixel = {pixel.x, pixel.y};
  walk.frameWidth = m_frameWidth;
  walk.frameHeight = m_frameHeight;
  Camera* camera = Camera::Main(scene);
  // Without a main camera only the UI can be hit.
  if (camera != nullptr) {
    camera->SetPixelSize(m_frameWidth, m_frameHeight);
    const Point2 world = camera->View(m_frameWidth, m_frameHeight).ScreenToWorld(walk.pixel);
    walk.worldPoint = {static_cast<float>(world.x), static_cast<float>(world.y)};
    walk.testWorld = true;
  }
  // Every root starts at layer 0, outside any canvas.
  for (const Node* root : scene.Roots()) walk.Visit(*root, {});

  RaycastHit hit;
  if (walk.uiBest != nullptr) {
    hit.object = &walk.uiBest->Object();
    hit.ui = true;
    // Canvas units: the pixel through the canvas's own placement.
    const Point2 canvasPoint = walk.uiToPixels.Inverse().value_or(Affine::Identity()).Apply(walk.pixel);
    // If the canvas placement can't be inverted, x and y stay the raw pixel. The depth is the
    // graphic's node z, kept in the sort key.
    hit.worldPosition = {static_cast<float>(canvasPoint.x), static_cast<float>(canvasPoint.y), walk.uiKey.z};
  } else if (walk.worldBest != nullptr) {
    hit.object = &walk.worldBest->Object();
    hit.worldPosition = {walk.worldPoint.x, walk.worldPoint.y, walk.worldZ};
  }
  return hit;
}

// [SECTION] hit centres

std::optional<Vector2> HitAreaCentre(Scene& scene, const SceneObject& target, int frameWidth, int frameHeight) {
  if (target.IsDestroyed() || !target.ActiveInHierarchy()) return std::nullopt;
  const Node& node = target.GetNode();
  if (const RectNode* rect = node.AsRect()) {
    if (CanvasSpace* canvas = EnclosingCanvas(node)) {
      // Lay the canvas out before reading the node's placement, which depends on it (the
      // operands of one expression may be evaluated in either order).
      const Affine canvasToPixels = canvas->CanvasToPixels(frameWidth, frameHeight);
      // Applied right to left: the node's local units to canvas units, then to frame pixels. A
      // rectangle under no enabled canvas falls through to the collider search below.
      const Affine toPixels = canvasToPixels * ToAffine(node.LocalToWorldMatrix());
      const Vector2 centre = rect->LocalRect().Center();
      const Point2 pixel = toPixels.Apply({centre.x, centre.y});
      return Vector2{static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
    }
  }
  const auto* collider = target.GetComponent<CapsuleCollider>();
  if (collider == nullptr || !collider->IsActiveAndEnabled()) collider = target.GetComponentInChildren<CapsuleCollider>();
  Camera* camera = Camera::Main(scene);
  if (collider == nullptr || camera == nullptr) return std::nullopt;
  const Vector3 world = collider->GetNode().TransformPoint(collider->Center());
  const Point2 pixel = camera->View(frameWidth, frameHeight).WorldToScreen({world.x, world.y});
  return Vector2{static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

}  // namespace vials
