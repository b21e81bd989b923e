/*
 * Passes a component's requests on to its scene object and scene. The split to keep is how a
 * missing object is met: GetNode, GetScene, StartRoutine and Invoke go through Object, which
 * throws, while lookups, cancellations and queries quietly return null or false or do nothing.
 * Routines and delayed calls are handed to the scene, which is told the component they belong to.
 */
#include "platform/scene/component.h"

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

// Invoke hands m_life over with each delayed call, so clearing the flag marks the component as
// gone there.
Component::~Component() { m_life->alive = false; }

SceneObject& Component::Object() const {
  if (m_object == nullptr) throw std::logic_error("The component is not attached to a scene object.");
  return *m_object;
}

Node& Component::GetNode() const { return Object().GetNode(); }

Scene& Component::GetScene() const { return Object().GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // The flag is set first so the scene finds the new state when refreshing; an unattached
  // component merely remembers it.
  if (m_object != nullptr && IsAlive()) m_object->GetScene().RefreshComponent(*this);
}

Component* Component::FindOnObject(Match match) const { return m_object != nullptr ? m_object->FindComponent(match) : nullptr; }

Component* Component::FindInChildren(Match match, bool includeInactive) const {
  return m_object != nullptr ? m_object->FindComponentInChildren(match, includeInactive) : nullptr;
}

// [SECTION] routines

RoutineHandle Component::StartRoutine(Routine routine) {
  SceneObject& object = Object();
  // Refusal is logged and gives an empty handle, unlike the exception for a component with no
  // object.
  if (!IsAlive() || !object.ActiveInHierarchy()) {
    Log::Error("routine not started: '" + object.Name() + "' is " + (IsAlive() ? "inactive" : "destroyed"));
    return {};
  }
  return object.GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (m_object != nullptr) m_object->GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (m_object != nullptr) m_object->GetScene().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return m_object != nullptr && m_object->GetScene().Routines().IsRunning(handle);
}

// [SECTION] delayed calls

void Component::Invoke(std::string name, float seconds, std::function<void()> action) {
  Object().GetScene().Delayed().Schedule(this, m_life, std::move(name), seconds, std::move(action));
}

void Component::CancelInvoke(const std::string& name) {
  if (m_object != nullptr) m_object->GetScene().Delayed().Cancel(this, name);
}

void Component::CancelInvoke() {
  if (m_object != nullptr) m_object->GetScene().Delayed().CancelAll(this);
}

bool Component::IsInvoking(const std::string& name) const {
  return m_object != nullptr && m_object->GetScene().Delayed().IsPending(this, name);
}

}  // namespace vials
