/*
 * Builds the whole scene in the constructor, from fixed positions and sizes; afterwards its
 * components drive it. Once running, the rocker turns the pouring glass, which carries two lip
 * nodes along as children, and the pour detector on the same object works from those nodes and the
 * stream template. The sprites must be registered before anything is built, since each renderer
 * fetches its picture by name.
 */
#include "game/demo_scene.h"

#include <cmath>

#include "art/art.h"
#include "interaction/liquid_effects.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/time.h"
#include "platform/input/capsule_collider.h"
#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"

namespace vials {

namespace {

// Tilts its object to and fro about z between upright and `m_amplitude` degrees clockwise.
class Rocker : public Component {
 protected:
  void Update() override {
    m_time += Time::DeltaTime();
    // The cosine eases the swing at both ends: phase is 0 at 0 s, 0.5 at 1 s (37.5 degrees), 1 at
    // 2 s (75 degrees) and back to 0 at 4 s. The minus sign below makes the turn clockwise,
    // towards the middle glass.
    const float phase = 0.5F - 0.5F * std::cos(m_time * 2.0F * math::PI / PERIOD);
    GetNode().SetLocalEulerAngles({0, 0, -AMPLITUDE * phase});
  }

 private:
  static constexpr float PERIOD = 4.0F;
  static constexpr float AMPLITUDE = 75.0F;
  float m_time = 0.0F;
};

// A stream: a line with a splash of drops at its lower end.
Template<Stream> StreamTemplate(const SpriteLibrary& sprites, const Color& color) {
  SpriteRef drop = sprites.Get(art::PARTICLE);
  return [drop, color](Scene& scene) -> Stream* {
    SceneObject& object = scene.CreateObject("Stream");
    auto* line = object.AddComponent<LineRenderer>();
    line->SetWidth(0.14F);
    line->SetStartColor(color);
    line->SetEndColor(color);
    SceneObject& splash = scene.CreateObject("Splash", &object.GetNode());
    auto* drops = splash.AddComponent<ParticleSystem>();
    drops->SetSprite(drop);
    auto& main = drops->Main();
    main.startColor = color;
    main.duration = 60.0F;
    main.startLifetimeMin = 0.25F;
    main.startLifetimeMax = 0.5F;
    main.startSpeedMin = 1.0F;
    main.startSpeedMax = 2.2F;
    main.startSizeMin = 0.08F;
    main.startSizeMax = 0.16F;
    main.spreadDegrees = 120.0F;
    drops->Bursts().clear();
    // Three drops every 0.1 s; the last burst falls at 59.9 s, just inside the 60 s duration. A
    // change to one number needs the other checked.
    for (int i = 0; i < 600; ++i) drops->Bursts().push_back({0.1F * static_cast<float>(i), 3});
    // Inactive from the start, so a new stream shows no drops until the splash is switched on.
    splash.SetActive(false);
    return object.AddComponent<Stream>();
  };
}

}  // namespace

DemoScene::DemoScene() {
  RegisterArt(m_sprites);
  // Named so that it lives to the end of the constructor, with all the objects below created
  // during its lifetime.
  auto build = m_scene.Build();

  SceneObject& cameraObject = m_scene.CreateObject("Main Camera");
  cameraObject.GetNode().SetLocalPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>()->SetOrthographicSize(8.0F);

  SceneObject& background = m_scene.CreateObject("Background");
  background.GetNode().SetLocalPosition({0, 0, 10});
  auto* backgroundRenderer = background.AddComponent<SpriteRenderer>();
  backgroundRenderer->SetSprite(m_sprites.Get(art::BackgroundNames().front()));
  backgroundRenderer->SetSize({9.0F, 16.0F});

  const Color colors[] = {{0.95F, 0.3F, 0.35F, 1}, {0.25F, 0.6F, 0.95F, 1}, {0.98F, 0.8F, 0.2F, 1}};
  for (int t = 0; t < 3; ++t) {
    SceneObject& tube = m_scene.CreateObject("Tube" + std::to_string(t));
    tube.GetNode().SetLocalPosition({-2.5F + 2.5F * static_cast<float>(t), -2.0F, 0});
    SceneObject& glass = m_scene.CreateObject("Glass", &tube.GetNode());
    glass.GetNode().SetLocalPosition({0, 2.2F, 0});
    auto* glassRenderer = glass.AddComponent<SpriteRenderer>();
    glassRenderer->SetSprite(m_sprites.Get(art::GLASS));
    glassRenderer->SetSize({1.2F, 4.5F});
    glassRenderer->SetSortingOrder(2);
    auto* collider = glass.AddComponent<CapsuleCollider>();
    collider->SetHeight(4.5F);
    collider->SetRadius(0.6F);
    // Tube t holds t + 1 balls: one, two and three from left to right.
    for (int b = 0; b <= t; ++b) {
      SceneObject& ball = m_scene.CreateObject("Ball" + std::to_string(b), &tube.GetNode());
      // Balls stand 1.0 apart with a diameter of 0.95, which leaves a gap of 0.05 between
      // neighbours.
      ball.GetNode().SetLocalPosition({0, 0.55F + 1.0F * static_cast<float>(b), 0});
      auto* mesh = ball.AddComponent<MeshRenderer>();
      mesh->SetMesh(m_sprites.Get(art::BALL));
      mesh->SetDiameter(0.95F);
      mesh->SetSortingOrder(1);
      // Shifting by the tube keeps neighbours in a tube different: tube 2 takes colours 2, 0, 1
      // from the bottom.
      mesh->GetMaterial().color = colors[(t + b) % 3];
    }
  }

  // A glass that tilts over the middle one and pours into it when tilted far enough: the
  // pour detector starts a stream at its lower lip, which falls onto the glass below and splashes.
  SceneObject& pourer = m_scene.CreateObject("Pourer");
  // The rocker turns about this point, the foot of the glass. At the full 75 degrees the right lip
  // (0.32, 1.95) swings to about (1.97, 0.20) from here, so x is about -0.03 in the scene, over
  // the middle tube at x 0. Moving the pourer or changing the amplitude shifts where the stream
  // falls.
  pourer.GetNode().SetLocalPosition({-2.0F, 3.6F, -0.5F});
  pourer.AddComponent<Rocker>();
  SceneObject& pourerGlass = m_scene.CreateObject("Glass", &pourer.GetNode());
  pourerGlass.GetNode().SetLocalPosition({0, 1.0F, 0});
  auto* pourerRenderer = pourerGlass.AddComponent<SpriteRenderer>();
  pourerRenderer->SetSprite(m_sprites.Get(art::GLASS));
  pourerRenderer->SetSize({0.8F, 2.0F});
  SceneObject& right = m_scene.CreateObject("TopRight", &pourer.GetNode());
  // The lips are children of the pourer, not of its glass, so their offsets count from the pivot.
  right.GetNode().SetLocalPosition({0.32F, 1.95F, 0});
  SceneObject& left = m_scene.CreateObject("TopLeft", &pourer.GetNode());
  left.GetNode().SetLocalPosition({-0.32F, 1.95F, 0});
  auto* detector = pourer.AddComponent<PourDetector>();
  detector->SetTopRight(&right.GetNode());
  detector->SetTopLeft(&left.GetNode());
  detector->SetStreamTemplate(StreamTemplate(m_sprites, colors[1]));

  SceneObject& burst = m_scene.CreateObject("Burst");
  burst.GetNode().SetLocalPosition({2.5F, 3.2F, -1});
  auto* particles = burst.AddComponent<ParticleSystem>();
  particles->SetSprite(m_sprites.Get(art::PARTICLE));
  particles->Main().startColor = colors[2];
  particles->Main().duration = 0.5F;
  // Replaces any bursts already in the list: 40 particles at once and 30 more a tenth of a second
  // later.
  particles->Bursts() = {{0.0F, 40}, {0.1F, 30}};
}

}  // namespace vials
