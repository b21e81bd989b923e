#pragma once
// Component: the unit of behaviour attached to a scene object. The scene calls the lifecycle
// hooks in frame order (see scene.h); a component never calls its own hooks.

#include <memory>

#include "platform/ref.h"

namespace vials {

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
  std::shared_ptr<LifeToken> m_life = std::make_shared<LifeToken>();
};

}  // namespace vials
