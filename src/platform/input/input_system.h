#pragma once
// InputSystem: the pointer dispatcher. The backend (or the script runner) queues pointer and
// text events at frame pixels; the scene's pointer step (frame step 3) delivers them in order.
//
// Hit test, for each event: UI first — among the enabled raycast-target graphics under the
// active canvases, the one drawn last (the top-most canvas by sort order, then the element
// drawn last within it); a UI hit stops there, so a control that is not interactable swallows
// the pointer and nothing below it sees it. Otherwise the world: the enabled capsule colliders
// (outside canvases) that contain the point, seen through Camera::Main, the nearest (smallest
// z) first.
//
// Delivery: to the first object up the hit object's parents with a component that handles the
// event kind (every such component of that object gets it).
// - move: leave for the object the pointer was over, enter for the new one, when they differ;
// - press: the selection moves to the first object up the hit with a SelectHandler (none
//   deselects), then press; the press target is the object that took the press (or else the
//   click handler's object);
// - release: release to the press target, wherever the pointer is now, then a click when the
//   click handler under the pointer is the one found at the press; touch pointers (the default)
//   then leave their object, mouse pointers stay over it;
// - text and edit keys: to the selected object's TextInputHandler while it accepts text.
//
// Nothing is allocated per frame: the queues keep their capacity, and a frame without events
// costs nothing. Handlers may destroy or deactivate objects (even the one being delivered to).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pointer.h"
#include "platform/base/math.h"
#include "platform/base/ref.h"

namespace vials {

class Scene;
class SceneObject;

enum class PointerKind { Touch, Mouse };

struct RaycastHit {
  SceneObject* object = nullptr;  // the graphic's or collider's object; none: nothing was hit
  bool ui = false;
  Vector3 worldPosition;  // the canvas point (UI) or the world point at the collider's z

  explicit operator bool() const { return object != nullptr; }
};

class InputSystem {
 public:
  explicit InputSystem(int frameWidth = 1080, int frameHeight = 1920);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Becomes the scene's pointer dispatcher, and tells the main camera the frame's size (now
  // and at every pointer step). Either may be destroyed first: a dispatcher whose input system
  // is gone does nothing.
  void Install(Scene& scene);

  // The frame the pixel positions refer to (the window or the headless frame).
  void SetFrameSize(int width, int height);
  int FrameWidth() const { return m_frameWidth; }
  int FrameHeight() const { return m_frameHeight; }
  PointerKind Kind() const { return m_kind; }
  void SetKind(PointerKind kind) { m_kind = kind; }

  // queued for the next pointer step; pixels from the frame's top-left corner
  void PointerMove(Vector2 pixel, int pointerId = 0);
  void PointerPress(Vector2 pixel, int pointerId = 0);
  void PointerRelease(Vector2 pixel, int pointerId = 0);
  // The pointer left the frame (or the finger lifted without a release): it leaves its object.
  void PointerLeave(int pointerId = 0);
  // A press and a release at one point.
  void Click(Vector2 pixel, int pointerId = 0);
  void TypeText(std::string_view utf8);
  void PressKey(EditKey key);
  bool HasQueuedEvents() const { return !m_queue.empty(); }

  // Delivers the events queued so far (the scene's pointer step calls it).
  void Dispatch(Scene& scene);

  // What a pointer at `pixel` hits now.
  RaycastHit Raycast(Scene& scene, Vector2 pixel);

  // the selection
  SceneObject* Selected() const;
  // Deselects the old object and selects `object` (none: nothing), when they differ.
  void SetSelected(SceneObject* object);
  // Whether typed text would reach a control now (the desktop starts text entry for it).
  bool WantsTextInput() const;

  // Whether the pointer is down, and the object it is over (none: nothing).
  bool IsPointerDown(int pointerId = 0) const;
  SceneObject* HoveredObject(int pointerId = 0) const;

 private:
  struct Queued {
    enum class Kind { Move, Press, Release, Leave, Text, Key };
    Kind kind = Kind::Move;
    int pointerId = 0;
    Vector2 position;
    EditKey key = EditKey::Enter;
    std::string text;
  };
  struct PointerState {
    int id = 0;
    bool down = false;
    Vector2 position;
    Vector2 pressPosition;
    Ref<SceneObject> hover;        // the object that took the enter
    Ref<SceneObject> press;        // the object that took the press
    Ref<SceneObject> clickTarget;  // the click handler found at the press
  };

  void Push(Queued event);
  PointerState& Pointer(int id);
  const PointerState* FindPointer(int id) const;
  void Move(Scene& scene, PointerState& state, Vector2 pixel);
  void Press(Scene& scene, PointerState& state, Vector2 pixel);
  void Release(Scene& scene, PointerState& state, Vector2 pixel, bool click);
  void Hover(PointerState& state, SceneObject* owner, const RaycastHit& hit);
  void Leave(PointerState& state);
  void TextEvent(const Queued& event);
  PointerEventData Data(const PointerState& state, const RaycastHit& hit) const;

  int m_frameWidth;
  int m_frameHeight;
  PointerKind m_kind = PointerKind::Touch;
  std::vector<Queued> m_queue;
  std::vector<Queued> m_delivering;  // swapped with the queue, so handlers may queue more
  std::vector<PointerState> m_pointers;
  Ref<SceneObject> m_selected;
  std::shared_ptr<InputSystem*> m_self;  // the installed dispatcher's way back; cleared at death
};

// The centre of the target's hit area in frame pixels: a UI object's rectangle centre through
// its canvas, else the centre of its capsule collider (or of the first one below it) through
// the main camera. None when the target is inactive or has no hit area.
std::optional<Vector2> HitAreaCentre(Scene& scene, const SceneObject& target, int frameWidth, int frameHeight);

}  // namespace vials
