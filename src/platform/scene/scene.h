#pragma once
// Scene: owns the scene objects, their components, the frame clock, the routines and the
// delayed calls, and runs frames.
//
// One frame (Step), in this order:
//   1. the clock advances (Time::DeltaTime() is this frame's time);
//   2. Start for every active, enabled component that has not started (also those added by
//      another's Start);
//   3. pointer events: the pointer dispatcher hook (the UI layer delivers input here);
//   4. Update on every active, enabled, started component, in creation order;
//   5. routines whose wait is over resume (in start order), then due delayed calls run;
//   6. LateUpdate, as Update;
//   7. objects destroyed during the frame get OnDestroy and are freed;
//   8. the drawer hook (the painter draws the frame).
// Components added during a frame get Start in the next frame's step 2 (or in this one, when
// added before it). Every walk tolerates handlers that add, destroy, deactivate or reparent
// objects: lists are walked by index and objects are freed only in step 7.
//
// Destroy: at once the object and its subtree count as destroyed — OnDisable runs (handlers
// still see their peers), routines stop, then every Ref to them reads none, and they drop out of
// every query (children, roots, find, components). OnDestroy and freeing follow in step 7, so a
// handler may destroy its own object and go on to return safely.
//
// Templates: a Template<T> is a function that builds a fresh object tree in the scene, wires it
// and returns its root component. Instantiate calls it and places the root. Objects built
// during Instantiate (or inside a Build() scope) wake only once the whole tree is built, so
// Awake and OnEnable see the references the template set.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/delayed_calls.h"
#include "platform/base/errors.h"
#include "platform/base/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace vials {

// A template: builds a fresh object tree in the scene and returns its root component.
template <typename T>
using Template = std::function<T*(Scene&)>;

class Scene {
 public:
  using FrameHook = std::function<void(Scene&)>;

  // Delays waking the components built while it lives (see Templates above). Nestable.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : m_scene(&scene) { ++scene.m_buildDepth; }
    BuildScope(BuildScope&& other) noexcept : m_scene(std::exchange(other.m_scene, nullptr)) {}
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    BuildScope& operator=(BuildScope&&) = delete;
    ~BuildScope() {
      if (m_scene != nullptr) m_scene->EndBuild();
    }

   private:
    Scene* m_scene;
  };

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // objects
  // A new empty object, active, at the identity placement, last among the parent's children
  // (or the roots). A destroyed parent, or one of another scene, is an argument error.
  SceneObject& CreateObject(std::string name, Node* parent = nullptr);
  // The same with a rectangle node, for UI.
  SceneObject& CreateUiObject(std::string name, Node* parent = nullptr);
  BuildScope Build() { return BuildScope(*this); }

  // templates
  // Builds the template under `parent` (none: a root), keeping the local placement it built.
  template <typename T>
  T* Instantiate(const Template<T>& source, Node* parent) {
    BuildScope scope(*this);
    T* root = BuildTemplate(source);
    root->GetNode().SetParent(parent, false);
    return root;
  }
  // Builds the template at a world position and rotation, without a parent (or under one:
  // parenting does not move it).
  template <typename T>
  T* Instantiate(const Template<T>& source, const Vector3& position, const Quaternion& rotation,
                 Node* parent = nullptr) {
    BuildScope scope(*this);
    T* root = BuildTemplate(source);
    if (parent != nullptr) root->GetNode().SetParent(parent, false);
    root->GetNode().SetWorldPositionAndRotation(position, rotation);
    return root;
  }

  // destruction
  void Destroy(SceneObject& object);
  // Destroys the object `seconds` from now, unless it is destroyed before.
  void Destroy(SceneObject& object, float seconds);

  // frames
  // Runs one frame of `deltaTime` seconds. Not re-entrant.
  void Step(double deltaTime);
  void SetPointerDispatcher(FrameHook dispatcher) { m_pointerDispatcher = std::move(dispatcher); }
  void SetDrawer(FrameHook drawer) { m_drawer = std::move(drawer); }

  FrameClock& Clock() { return m_clock; }
  // Seconds of game time until the next delayed call or routine wait for time ends; none when
  // nothing waits for time. A window that idles wakes for it.
  std::optional<double> NextTimer() const;
  RoutineRunner& Routines() { return m_routines; }
  DelayedCalls& Delayed() { return m_delayed; }

  // queries (destroyed objects never appear)
  NodeRange Roots() const { return NodeRange(m_roots); }
  // The object at a path of names from a root ("Canvas/MenuButton"), or none.
  SceneObject* Find(std::string_view path) const;
  int ObjectCount() const { return m_liveObjects; }

 private:
  friend class SceneObject;
  friend class Node;
  friend class Component;

  template <typename T>
  T* BuildTemplate(const Template<T>& source) {
    if (!source) throw ArgumentNullError("source");
    T* root = source(*this);
    if (root == nullptr || !root->HasObject()) throw ArgumentError("The template built no object.", "source");
    return root;
  }
  void EndBuild();

  void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
  // Brings one component's Awake / OnEnable / OnDisable state in line with its object.
  void RefreshComponent(Component& component);
  // Recomputes activity below `object` after a change of its flag or its parent.
  void UpdateActivity(SceneObject& object);
  std::vector<Node*>& SiblingList(const Node& node);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FreeDestroyed();

  struct DestroyedTree {
    SceneObject* root = nullptr;
    std::vector<SceneObject*> objects;  // the subtree, root first
  };

  FrameClock m_clock;
  RoutineRunner m_routines{m_clock};
  DelayedCalls m_delayed{m_clock};
  std::vector<std::unique_ptr<SceneObject>> m_objects;  // in creation order
  std::vector<Node*> m_roots;                           // sibling order of the roots
  std::vector<Component*> m_components;                 // creation order: the update order
  std::vector<Component*> m_pendingStart;
  std::vector<Component*> m_pendingStartNext;
  std::vector<Component*> m_deferredAwake;
  std::vector<DestroyedTree> m_destroyed;
  FrameHook m_pointerDispatcher;
  FrameHook m_drawer;
  int m_lastId = 0;
  int m_liveObjects = 0;
  int m_buildDepth = 0;
  bool m_inStep = false;
};

}  // namespace vials
