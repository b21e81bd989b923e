#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

using testing::Near;
using testing::SolidSprite;
using testing::SpriteAt;

const Color BACKGROUND(0.1F, 0.2F, 0.3F);

TEST(PainterClip, DrawsOnlyInsideTheMaskRectangle) {
  SolidSprite solid(Color(1, 0, 0));
  Painter painter;
  FrameSurface frame(100, 100);
  DrawCommand command = SpriteAt(solid.sprite, 50, 50, 100, 100);
  // A 40 × 20 rectangle centred on (50, 60) in pixels.
  command.clip = ClipRect{Affine::Translation(50, 60), 40, 20};
  painter.Paint(frame, std::span(&command, 1), BACKGROUND);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 30 && x < 70 && y >= 50 && y < 70;
      ASSERT_TRUE(Near(frame.PixelAt(x, y), inside ? Color(1, 0, 0) : BACKGROUND, 0.003F)) << x << "," << y;
    }
  }
}

TEST(PainterClip, ARotatedAndScaledMaskLeavesEveryPixelOutsideItUntouched) {
  SolidSprite solid(Color(0, 1, 0));
  Painter painter;
  FrameSurface frame(200, 200);
  // A unit square, scaled to 120 × 30 and turned 30°, as a mask node's matrix would give it.
  const Affine mask = Affine::Translation(100, 100) * Affine::RotationDegrees(30) * Affine::Scaling(120, 30);
  DrawCommand command = SpriteAt(solid.sprite, 100, 100, 200, 200);
  command.clip = ClipRect{mask};
  painter.Paint(frame, std::span(&command, 1), BACKGROUND);
  const Affine toMask = *mask.Inverse();
  int inside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Point2 local = toMask.Apply({x + 0.5, y + 0.5});
      // Pixels whose centre is more than one pixel (in mask units) clear of the edge.
      const double mx = 1.0 / 120;
      const double my = 1.0 / 30;
      const bool clearlyOutside = std::abs(local.x) > 0.5 + mx || std::abs(local.y) > 0.5 + my;
      const bool clearlyInside = std::abs(local.x) < 0.5 - mx && std::abs(local.y) < 0.5 - my;
      // Untouched: the background exactly, to within its 8-bit rounding.
      if (clearlyOutside) {
        ASSERT_TRUE(Near(frame.PixelAt(x, y), BACKGROUND, 0.003F)) << x << "," << y;
      }
      if (clearlyInside) {
        ASSERT_TRUE(Near(frame.PixelAt(x, y), Color(0, 1, 0))) << x << "," << y;
        ++inside;
      }
    }
  }
  EXPECT_GT(inside, 3000);  // about 120 × 30 minus the edge band
}

TEST(PainterClip, NeighboursUnderOneMaskShareItAndOthersAreNotClipped) {
  SolidSprite solid(Color(1, 1, 1));
  Painter painter;
  FrameSurface frame(100, 40);
  const ClipRect mask{Affine::Translation(25, 20), 20, 40};  // x 15..35
  std::vector<DrawCommand> commands = {SpriteAt(solid.sprite, 10, 20, 20, 40), SpriteAt(solid.sprite, 30, 20, 20, 40),
                                       SpriteAt(solid.sprite, 80, 20, 20, 40)};
  commands[0].clip = mask;
  commands[1].clip = mask;
  painter.Paint(frame, commands, Color::Black());
  EXPECT_TRUE(Near(frame.PixelAt(12, 20), Color::Black()));  // left of the mask
  EXPECT_TRUE(Near(frame.PixelAt(17, 20), Color::White()));
  EXPECT_TRUE(Near(frame.PixelAt(33, 20), Color::White()));
  EXPECT_TRUE(Near(frame.PixelAt(37, 20), Color::Black()));  // right of the mask
  EXPECT_TRUE(Near(frame.PixelAt(80, 20), Color::White()));  // no mask
}

TEST(PainterClip, RoundedBottomCornersCutTheCornersButNotTheTop) {
  SolidSprite solid(Color(1, 1, 1));
  Painter painter;
  FrameSurface frame(100, 100);
  DrawCommand command = SpriteAt(solid.sprite, 50, 50, 100, 100);
  // A unit square scaled to 60 × 80 with y up (a world node seen through a camera).
  command.clip = ClipRect{PixelPlacement(50, 50) * Affine::Scaling(60, 80), 1, 1, 20};
  painter.Paint(frame, std::span(&command, 1), Color::Black());
  EXPECT_TRUE(Near(frame.PixelAt(22, 88), Color::Black()));  // bottom-left corner cut away
  EXPECT_TRUE(Near(frame.PixelAt(77, 88), Color::Black()));  // bottom-right
  EXPECT_TRUE(Near(frame.PixelAt(22, 12), Color::White()));  // top corners square
  EXPECT_TRUE(Near(frame.PixelAt(77, 12), Color::White()));
  EXPECT_TRUE(Near(frame.PixelAt(50, 88), Color::White()));  // the bottom edge between the corners
}

}  // namespace
}  // namespace vials
