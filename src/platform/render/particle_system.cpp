/*
 * Simulates particles released in timed bursts and hands them to the painter as a single draw
 * command. Play clears the state and rewinds the burst cursor; Update ages and moves the live
 * particles, then passes the bursts that have come due to Emit; Collect turns what is left into a
 * ParticlesDraw. Positions are in world space, so moving the node later shifts only new particles.
 * Once m_playing is false no more bursts fire, but particles already out live on.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace vials {

void ParticleSystem::Awake() {
  m_random = RandomStream(Random::NextSeed());
}

void ParticleSystem::OnEnable() { Play(); }

void ParticleSystem::Play() {
  m_particles.clear();
  m_time = 0.0F;
  m_nextBurst = 0;
  m_playing = true;
  // Update stops at the first burst not yet due, so an unsorted list would hold back earlier ones.
  std::stable_sort(m_bursts.begin(), m_bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = GetNode().WorldPosition();
  const float scale = std::abs(GetNode().LossyScale().x);
  for (int i = 0; i < count; ++i) {
    Live p;
    p.position = origin;
    // The spread is the full angle: direction 90 with spread 40 gives 70 to 110 degrees.
    const float angle = (m_main.directionDegrees + m_random.Range(-0.5F, 0.5F) * m_main.spreadDegrees) *
                        std::numbers::pi_v<float> / 180.0F;
    const float speed = m_random.Range(m_main.startSpeedMin, m_main.startSpeedMax) * scale;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0F};
    p.lifetime = m_random.Range(m_main.startLifetimeMin, m_main.startLifetimeMax);
    p.size = m_random.Range(m_main.startSizeMin, m_main.startSizeMax) * scale;
    p.rotation = m_random.Range(0.0F, 2.0F * std::numbers::pi_v<float>);
    p.angularSpeed = m_random.Range(-m_main.angularSpeedMax, m_main.angularSpeedMax);
    p.color = m_main.startColor;
    if (m_main.randomHue && !m_main.palette.empty()) {
      p.color = m_main.palette[static_cast<std::size_t>(m_random.Below(static_cast<int>(m_main.palette.size())))];
    }
    m_particles.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = Time::DeltaTime();
  const float scale = std::abs(GetNode().LossyScale().x);
  for (auto& p : m_particles) {
    p.age += dt;
    p.velocity.y -= m_main.gravity * scale * dt;
    // Clamped because a long frame would otherwise reverse the velocity: drag 5 with dt 0.25 gives
    // -0.25.
    const float keep = std::max(0.0F, 1.0F - m_main.drag * dt);
    p.velocity = p.velocity * keep;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.angularSpeed * dt;
  }
  std::erase_if(m_particles, [](const Live& p) { return p.age >= p.lifetime; });

  if (!m_playing) return;
  m_time += dt;
  // One long frame may fire several bursts. They come after the movement loop, so new particles
  // start at age 0.
  while (m_nextBurst < m_bursts.size() && m_bursts[m_nextBurst].time <= m_time) {
    Emit(m_bursts[m_nextBurst].count);
    ++m_nextBurst;
  }
  if (m_nextBurst >= m_bursts.size() && m_time >= m_main.duration) m_playing = false;
}

void ParticleSystem::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  if (m_particles.empty()) return;
  ParticlesDraw draw;
  draw.transform = context.toPixels;
  draw.sprite = m_sprite;
  draw.particles.reserve(m_particles.size());
  for (const auto& p : m_particles) {
    const float life = std::clamp(p.age / p.lifetime, 0.0F, 1.0F);
    Particle particle;
    particle.position = {p.position.x, p.position.y};
    // With endSizeFactor 0.5, a particle halfway through its life is drawn at 0.75 of its size.
    particle.size = p.size * (1.0F + (m_main.endSizeFactor - 1.0F) * life);
    particle.rotation = p.rotation;
    particle.color = p.color;
    if (m_main.fadeOut) particle.color.a *= 1.0F - life;
    draw.particles.push_back(particle);
  }
  DrawCommand command;
  command.key = KeyFor(context);
  command.shape = std::move(draw);
  out.push_back(std::move(command));
}

}  // namespace vials
