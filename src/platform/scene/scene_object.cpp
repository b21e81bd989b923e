/*
 * Hands activity changes, destruction and attaching to the scene, which keeps the shared lists and
 * runs the hooks; component searches walk the object and its child nodes here.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"

namespace vials {

SceneObject::SceneObject(Scene& scene, int id, std::string name) : m_scene(scene), m_id(id), m_name(std::move(name)), m_node(*this) {}

SceneObject::~SceneObject() {
  // Cleared first, so a Ref to this object already reads none while component destructors run.
  m_life->alive = false;
  // later components may refer to earlier ones: take them down in reverse
  while (!m_components.empty()) m_components.pop_back();
}

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  // Stored before UpdateActivity, which computes from it; under an inactive parent the result
  // stays false and no hook runs.
  m_activeSelf = active;
  if (!m_destroyed) m_scene.UpdateActivity(*this);
}

void SceneObject::Destroy() { m_scene.Destroy(*this); }

void SceneObject::Destroy(float seconds) { m_scene.Destroy(*this, seconds); }

void SceneObject::Attach(std::unique_ptr<Component> component) { m_scene.AttachComponent(*this, std::move(component)); }

Component* SceneObject::FindComponent(Component::Match match) const {
  if (m_destroyed) return nullptr;
  for (const auto& component : m_components) {
    if (component->IsAlive() && match(*component)) return component.get();
  }
  return nullptr;
}

Component* SceneObject::FindComponentInChildren(Component::Match match, bool includeInactive) const {
  // Without `includeInactive` an inactive object ends the search for its whole subtree, as nothing
  // below it can be active.
  if (m_destroyed || (!includeInactive && !m_activeInHierarchy)) return nullptr;
  if (Component* found = FindComponent(match)) return found;
  for (const Node* child : m_node.Children()) {
    if (Component* found = child->Object().FindComponentInChildren(match, includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace vials
