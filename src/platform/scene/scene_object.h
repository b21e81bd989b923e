#pragma once
// SceneObject: one object of a scene — a name, an id, an active flag, one Node and the
// components that give it behaviour. Objects are made by the Scene (CreateObject, templates)
// and live until the end of the frame in which they are destroyed.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"

namespace vials {

class Scene;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  // identity
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // Unique among the live objects of the scene (ids are never reused within a scene).
  int Id() const { return m_id; }
  Scene& GetScene() const { return m_scene; }
  Node& GetNode() { return m_node; }
  const Node& GetNode() const { return m_node; }

  // activity
  bool ActiveSelf() const { return m_activeSelf; }
  // Active itself and every parent active; false once destroyed.
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Activating or deactivating runs OnEnable / OnDisable over the subtree whose activity changes;
  // deactivating stops the routines of its components.
  void SetActive(bool active);

  // destruction
  bool IsDestroyed() const { return m_destroyed; }
  // Destroys this object and its subtree now (see Scene::Destroy).
  void Destroy();
  // Destroys it `seconds` from now.
  void Destroy(float seconds);

  // components
  // Adds a component built from `args`. It wakes at once when the object is active (and not
  // being built by a template), otherwise at its first activation.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    Attach(std::move(owned));
    return component;
  }
  template <typename T>
  T* GetComponent() const {
    return dynamic_cast<T*>(FindComponent(&Matches<T>));
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindComponentInChildren(&Matches<T>, includeInactive));
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    ForEachInChildren(includeInactive, [&found](Component& component) {
      if (T* match = dynamic_cast<T*>(&component)) found.push_back(match);
    });
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  Component* FindComponent(Component::Match match) const;
  Component* FindComponentInChildren(Component::Match match, bool includeInactive) const;

  // Cleared when the object is destroyed: Ref<SceneObject> and Ref<Node> read none from then on.
  const std::shared_ptr<LifeToken>& Life() const { return m_life; }

 private:
  friend class Scene;
  friend class Node;

  SceneObject(Scene& scene, int id, std::string name);

  template <typename T>
  static bool Matches(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
  }
  void Attach(std::unique_ptr<Component> component);
  template <typename F>
  void ForEachInChildren(bool includeInactive, F&& visit) const;

  Scene& m_scene;
  int m_id;
  std::string m_name;
  Node m_node;
  std::vector<std::unique_ptr<Component>> m_components;  // in the order they were added
  std::shared_ptr<LifeToken> m_life = std::make_shared<LifeToken>();
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;  // kept by the scene
  bool m_destroyed = false;
};

template <typename F>
void SceneObject::ForEachInChildren(bool includeInactive, F&& visit) const {
  if (m_destroyed || (!includeInactive && !m_activeInHierarchy)) return;
  for (const auto& component : m_components) {
    if (component->IsAlive()) visit(*component);
  }
  for (const Node* child : m_node.Children()) child->Object().ForEachInChildren(includeInactive, visit);
}

}  // namespace vials
