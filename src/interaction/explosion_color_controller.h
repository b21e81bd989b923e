#pragma once
// ExplosionColorController: the component on the burst template that gives every particle
// system of the effect the filled tube's colour.

#include <vector>

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/particle_system.h"

namespace vials {

class ExplosionColorController : public Component {
 public:
  // the particle systems that take the tube's colour
  std::vector<Ref<ParticleSystem>>& Particles() { return m_particles; }
  const std::vector<Ref<ParticleSystem>>& Particles() const { return m_particles; }

  // `color` becomes the constant start colour of every listed particle system, in order.
  void SetColor(const Color& color);

 private:
  std::vector<Ref<ParticleSystem>> m_particles;
};

}  // namespace vials
