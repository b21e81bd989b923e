#pragma once
// TubeExplosionController: the burst of a filled tube — a particle effect in the tube's colour
// at the tube's top, with the tube-filled sound and haptic. Each burst is on its own: it is not
// moved with its tube, and removes itself after Lifetime seconds.

#include "interaction/explosion_color_controller.h"
#include "interaction/sound_effects.h"
#include "interaction/tube_filled_feedback.h"
#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"

namespace vials {

class TubeExplosionController : public Component {
 public:
  // seconds after which a burst is destroyed
  float Lifetime() const { return m_lifetime; }
  void SetLifetime(float seconds) { m_lifetime = seconds; }
  // uniform local scale of every burst
  float Scale() const { return m_scale; }
  void SetScale(float scale) { m_scale = scale; }
  void SetExplosionTemplate(Template<ExplosionColorController> explosionTemplate) {
    m_explosionTemplate = std::move(explosionTemplate);
  }
  void SetAudioEffectsController(Ref<SoundEffects> effects) { m_audioEffectsController = std::move(effects); }
  // plays the tube-filled haptic (the game flow controller)
  void SetVibrationController(Ref<TubeFilledFeedback> feedback) { m_vibrationController = std::move(feedback); }

  // One burst at `root` in `color`; none is an argument-null error "root". Without a template
  // only the sound and the haptic play.
  void SetupExplosion(const Color& color, const Node* root);

 private:
  float m_lifetime = 2.0F;
  float m_scale = 2.0F;
  Template<ExplosionColorController> m_explosionTemplate;
  Ref<SoundEffects> m_audioEffectsController;
  Ref<TubeFilledFeedback> m_vibrationController;
};

}  // namespace vials
