/*
 * Recolours the listed particle systems in one pass, skipping references whose Get returns null.
 */
#include "interaction/explosion_color_controller.h"

namespace vials {

void ExplosionColorController::SetColor(const Color& color) {
  for (const Ref<ParticleSystem>& particles : m_particles) {
    if (ParticleSystem* system = particles.Get()) system->Main().startColor = color;
  }
}

}  // namespace vials
