// A small painted frame: an image, a label and a button land where their rectangles say.

#include <gtest/gtest.h>

#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_scene.h"

namespace vials {
namespace {

using testing::UiScene;

bool Near(const Color& a, const Color& b) {
  const float tolerance = 0.02F;
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST(UiPaintTest, ImageTextAndButtonAreDrawnInTheirRectangles) {
  // A quarter-size frame: 270 x 480 pixels, 0.25 pixel a canvas unit.
  UiScene ui;
  ui.camera->SetBackgroundColor(Color::Black());
  SceneObject& red = ui.Box("Red", nullptr, {540, 1500}, {400, 200});  // pixels x 85..185, y 80..130
  red.AddComponent<Image>()->SetColor({1, 0, 0, 1});
  Button* button = ui.AddButton("Button", {540, 500}, {400, 200});  // pixels x 85..185, y 330..380
  button->GetComponent<Image>()->SetColor({0, 0, 1, 1});
  button->SetInteractable(false);
  SceneObject& label = ui.Box("Label", nullptr, {540, 960}, {800, 200});  // pixels x 35..235, y 215..265
  auto* text = label.AddComponent<Text>();
  text->SetText("WWW");
  text->SetFontSize(150);
  text->SetColor(Color::White());

  FrameSurface frame(270, 480);
  SceneDrawer drawer;
  drawer.Draw(ui.scene, frame);

  const Color black = Color::Black();
  EXPECT_TRUE(Near(frame.PixelAt(135, 105), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(frame.PixelAt(87, 82), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(frame.PixelAt(82, 105), black));
  EXPECT_TRUE(Near(frame.PixelAt(135, 133), black));
  // Disabled: blue times the disabled grey, at half opacity over black.
  EXPECT_TRUE(Near(frame.PixelAt(135, 355), {0, 0, 0.78F * 0.5F, 1}));
  EXPECT_TRUE(Near(frame.PixelAt(188, 355), black));

  int inkInside = 0;
  int inkOutside = 0;
  for (int y = 200; y < 280; ++y) {
    for (int x = 20; x < 250; ++x) {
      if (Near(frame.PixelAt(x, y), black)) continue;
      const bool inside = x >= 35 && x < 235 && y >= 215 && y < 265;
      (inside ? inkInside : inkOutside) += 1;
    }
  }
  EXPECT_GT(inkInside, 200);
  EXPECT_EQ(inkOutside, 0);
}

}  // namespace
}  // namespace vials
