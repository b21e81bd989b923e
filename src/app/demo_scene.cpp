/*
 * Builds a small fixed scene from the engine's parts: a camera, a background, three glass tubes
 * with coloured balls, and a particle burst. Everything is made once, in the constructor. The
 * pictures are registered in the sprite library first, because the renderers then fetch theirs
 * from it by name. Glass and balls are children of their tube's node, so their positions are
 * relative to it.
 */
#include "app/demo_scene.h"

#include "app/art/art.h"
#include "platform/input/capsule_collider.h"
#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"

namespace vials {

DemoScene::DemoScene() {
  RegisterArt(m_sprites);
  // Held in a local until the constructor returns, so that every object below is created inside
  // the build scope.
  auto build = m_scene.Build();

  SceneObject& cameraObject = m_scene.CreateObject("Main Camera");
  cameraObject.GetNode().SetLocalPosition({0, 0, -10});
  // Half the visible height: 8 shows 16 world units, the height of the background below.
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
    // Tube t holds t + 1 balls, so the three tubes show one, two and three.
    for (int b = 0; b <= t; ++b) {
      SceneObject& ball = m_scene.CreateObject("Ball" + std::to_string(b), &tube.GetNode());
      ball.GetNode().SetLocalPosition({0, 0.55F + 1.0F * static_cast<float>(b), 0});
      auto* mesh = ball.AddComponent<MeshRenderer>();
      mesh->SetMesh(m_sprites.Get(art::BALL));
      mesh->SetDiameter(0.95F);
      mesh->SetSortingOrder(1);
      // Shifting by the tube's index varies the order: tube 2 gets colours 2, 0 and 1 from the
      // bottom up.
      mesh->GetMaterial().color = colors[(t + b) % 3];
    }
  }

  SceneObject& burst = m_scene.CreateObject("Burst");
  burst.GetNode().SetLocalPosition({2.5F, 3.2F, -1});
  auto* particles = burst.AddComponent<ParticleSystem>();
  particles->SetSprite(m_sprites.Get(art::PARTICLE));
  particles->Main().startColor = colors[2];
  particles->Main().duration = 0.5F;
  particles->Bursts() = {{0.0F, 40}, {0.1F, 30}};
}

}  // namespace vials
