#pragma once
// Component: the unit of behaviour attached to a scene object. The scene calls the lifecycle
// hooks in frame order (see scene.h); a component never calls its own hooks.
//
// Lifecycle of a component added with SceneObject::AddComponent:
// - Awake once, when its object is first active in the hierarchy (at once, or for objects built
//   by a template, after the template has wired them; see Scene::Instantiate);
// - OnEnable each time it becomes active and enabled, OnDisable each time that ends (its object
//   or a parent deactivated, the component disabled, or the object destroyed);
// - Start once, before its first Update; Update and LateUpdate every frame while active and
//   enabled;
// - OnDestroy at the end of the frame in which its object was destroyed (if it ever woke).
// Deactivation or destruction of the object stops the routines the component started. Delayed
// calls survive deactivation (like disabling) and are cancelled on destruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/ref.h"
#include "platform/scene/routine.h"

namespace vials {

class Node;
class Scene;
class SceneObject;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // False from the moment the component (or its object) is destroyed.
  bool IsAlive() const { return m_life->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return m_life; }

  // Called by the scene when the component is destroyed: every Ref to it reads none from now on.
  void MarkDestroyed() { m_life->alive = false; }

  // where it lives (a component made outside a scene has no object; these then throw)
  bool HasObject() const { return m_object != nullptr; }
  SceneObject& Object() const;
  Node& GetNode() const;
  Scene& GetScene() const;

  // Enabled components get OnEnable, Start, Update and LateUpdate while their object is active.
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return m_live; }

  // components of the same object, or of it and its descendants (depth first, active ones only
  // unless asked); none when absent
  template <typename T>
  T* GetComponent() const {
    return dynamic_cast<T*>(FindOnObject(&Matches<T>));
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindInChildren(&Matches<T>, includeInactive));
  }

  // routines
  // Runs the routine at once up to its first wait; refused (logged, empty handle) while the
  // object is inactive or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  // Stops the routine and the steps it waits on. Unknown or finished handles are ignored.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // delayed calls by name
  // Calls `action` once, `seconds` from now (in the first frame at or after that time, and not
  // before the next frame), during the frame's delayed-call step.
  void Invoke(std::string name, float seconds, std::function<void()> action);
  // Invoke<&MyComponent::Method>("Method", 1.0F)
  template <auto Method>
  void Invoke(std::string name, float seconds) {
    auto* self = static_cast<typename MemberOf<decltype(Method)>::Class*>(this);
    Invoke(std::move(name), seconds, [self] { (self->*Method)(); });
  }
  // Cancels every pending call of this name (or all) made by this component.
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  using Match = bool (*)(const Component&);

 protected:
  // lifecycle, in the order the scene calls them
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class RoutineRunner;

  template <typename T>
  static bool Matches(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
  }
  template <typename>
  struct MemberOf;
  template <typename R, typename C>
  struct MemberOf<R C::*> {
    using Class = C;
  };

  Component* FindOnObject(Match match) const;
  Component* FindInChildren(Match match, bool includeInactive) const;

  std::shared_ptr<LifeToken> m_life = std::make_shared<LifeToken>();

  // state kept by the scene
  SceneObject* m_object = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_awakeDeferred = false;  // built by a template that has not finished wiring it
  bool m_live = false;           // OnEnable ran and OnDisable has not
  bool m_started = false;
  int m_routineCount = 0;        // running routines it owns, so deactivation skips the search
};

}  // namespace vials
