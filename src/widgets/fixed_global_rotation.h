#pragma once
// FixedGlobalRotation: keeps a node upright in the world, whatever turns its parents.

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"

namespace vials {

class FixedGlobalRotation : public Component {
 public:
  const Ref<Node>& Transform() const { return m_transform; }
  void SetTransform(Ref<Node> transform) { m_transform = std::move(transform); }

 protected:
  void Update() override;

 private:
  Ref<Node> m_transform;  // may be none: then nothing is held
};

}  // namespace vials
