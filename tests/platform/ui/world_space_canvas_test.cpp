#include <gtest/gtest.h>

#include "platform/input/capsule_collider.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_scene.h"

namespace vials {
namespace {

using testing::UiScene;

// The default camera: 5 world units up from the centre, so 192 pixels a unit on 1080 x 1920.
Vector2 WorldPixel(Vector2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

// A world-space canvas scaled to a hundredth, with one 100 x 100 image (one world unit) at a
// world point, and a collider right under it.
struct WorldCanvasScene {
  UiScene ui;
  Canvas* canvas = nullptr;
  SceneObject* image = nullptr;
  SceneObject* tube = nullptr;

  explicit WorldCanvasScene(Vector3 at) {
    SceneObject& object = ui.scene.CreateObject("Hints");
    canvas = object.AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas->SetSortOrder(5);
    object.GetNode().SetLocalScale({0.01F, 0.01F, 1});
    image = &ui.scene.CreateUiObject("Image", &object.GetNode());
    image->GetNode().AsRect()->SetSizeDelta({100, 100});
    image->AddComponent<Image>();
    image->GetNode().SetWorldPosition(at);
    tube = &ui.scene.CreateObject("Tube");
    tube->GetNode().SetLocalPosition({at.x, at.y, -3});  // nearer than the canvas's children
    tube->AddComponent<CapsuleCollider>();
  }
};

TEST(WorldSpaceCanvas, PlacesItsChildrenInWorldUnitsAndIsHitBeforeTheWorld) {
  WorldCanvasScene world({1.5F, -2, 0});
  EXPECT_NEAR(world.image->GetNode().AsRect()->AnchoredPosition().x, 150, 1e-3);

  const auto centre = HitAreaCentre(world.ui.scene, *world.image, UiScene::WIDTH, UiScene::HEIGHT);
  ASSERT_TRUE(centre.has_value());
  const Vector2 expected = WorldPixel({1.5F, -2});
  EXPECT_NEAR(centre->x, expected.x, 1e-3);
  EXPECT_NEAR(centre->y, expected.y, 1e-3);

  // Half a world unit across: inside the image's edge, then past it onto the tube alone.
  EXPECT_EQ(world.ui.input.Raycast(world.ui.scene, WorldPixel({1.95F, -2})).object, world.image);
  EXPECT_EQ(world.ui.input.Raycast(world.ui.scene, WorldPixel({1.5F, -2.6F})).object, world.tube);
  // A picture that takes no pointer lets the tap through to the world.
  world.image->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(world.ui.input.Raycast(world.ui.scene, WorldPixel({1.5F, -2})).object, world.tube);
}

TEST(WorldSpaceCanvas, IsDrawnOverTheWorldWhateverTheDepths) {
  WorldCanvasScene world({0, 0, 0});
  SceneObject& near = world.ui.scene.CreateObject("Near");
  near.GetNode().SetLocalPosition({0, 0, -9});
  near.AddComponent<SpriteRenderer>()->SetSprite(Image::WhiteSprite());
  SceneDrawer drawer;
  const std::vector<DrawCommand> commands = drawer.Collect(world.ui.scene, UiScene::WIDTH, UiScene::HEIGHT);
  ASSERT_GE(commands.size(), 2U);
  int worldLayer = -1;
  int canvasLayer = -1;
  for (const DrawCommand& command : commands) {
    (command.key.layer == 0 ? worldLayer : canvasLayer) = command.key.layer;
  }
  EXPECT_EQ(worldLayer, 0);
  EXPECT_GT(canvasLayer, 0);
}

TEST(WorldSpaceCanvas, WithoutACameraNothingIsPlaced) {
  Scene scene;
  SceneObject& object = scene.CreateObject("Hints");
  auto* canvas = object.AddComponent<Canvas>();
  canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
  const Affine placement = canvas->CanvasToPixels(1080, 1920);
  EXPECT_EQ(placement.Apply({3, 4}).x, 3);
  // A world canvas is never turned into a screen rectangle.
  EXPECT_EQ(object.GetNode().AsRect(), nullptr);
}

}  // namespace
}  // namespace vials
