#pragma once
// ParticleSystem: a burst-driven particle effect simulated in Update (the filled-tube burst,
// the confetti crackers). It plays from its beginning whenever it is activated, its creation
// included, so switching its object off and on again restarts it. Particles live in world
// space, so an effect left behind by a moving object stays where it was emitted.
//
// Every draw comes from a stream seeded from the global random source at creation, so a seeded
// run repeats its particles exactly.

#include <vector>

#include "platform/base/color.h"
#include "platform/base/random.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace vials {

class ParticleSystem : public Renderer {
 public:
  struct Burst {
    float time = 0.0F;  // seconds after the start
    int count = 10;
  };

  // main settings
  struct MainModule {
    Color startColor = Color::White();
    float duration = 1.0F;
    float startLifetimeMin = 0.6F, startLifetimeMax = 1.0F;  // seconds
    float startSpeedMin = 2.0F, startSpeedMax = 4.0F;        // world units a second
    float startSizeMin = 0.1F, startSizeMax = 0.2F;          // world units
    float gravity = 4.0F;                                    // world units a second squared, downwards
    float drag = 0.0F;                                       // fraction of speed lost a second
    float endSizeFactor = 0.3F;                              // size at the end of life / start size
    bool fadeOut = true;                                     // alpha falls to 0 over life
    float spreadDegrees = 360.0F;                            // emission fan around `direction`
    float directionDegrees = 90.0F;                          // 90: up
    float angularSpeedMax = 0.0F;                            // radians a second, random sign
    bool randomHue = false;                                  // confetti: colours from `palette`
    std::vector<Color> palette;
  };

  MainModule& Main() { return m_main; }
  const MainModule& Main() const { return m_main; }
  std::vector<Burst>& Bursts() { return m_bursts; }
  void SetSprite(SpriteRef sprite) { m_sprite = std::move(sprite); }

  void Play();
  void Stop() { m_playing = false; }
  bool IsPlaying() const { return m_playing; }
  // Live particles.
  int ParticleCount() const { return static_cast<int>(m_particles.size()); }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Live {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0F;
    float lifetime = 1.0F;
    float size = 0.1F;
    float rotation = 0.0F;
    float angularSpeed = 0.0F;
    Color color;
  };

  void Emit(int count);

  MainModule m_main;
  std::vector<Burst> m_bursts{{0.0F, 30}};
  SpriteRef m_sprite;
  RandomStream m_random{0};
  std::vector<Live> m_particles;
  float m_time = 0.0F;
  std::size_t m_nextBurst = 0;
  bool m_playing = false;
};

}  // namespace vials
