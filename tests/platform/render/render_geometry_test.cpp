/*
 * Checks the arithmetic that places things on the screen, with numbers that can be worked out by
 * hand: composing and inverting an Affine, the camera between world and pixels, and the canvas
 * fit. World and canvas have y pointing up while pixels count down from the top, so the expected
 * values change direction between them.
 */
#include <gtest/gtest.h>

#include "platform/render/affine.h"
#include "platform/render/camera.h"

namespace vials {
namespace {

TEST(Affine, ComposesRightToLeftAndInverts) {
  const Affine m = Affine::Translation(10, 20) * Affine::RotationDegrees(90) * Affine::Scaling(2, 3);
  const Point2 p = m.Apply({1, 1});
  // Scale to (2, 3), turn a quarter counter-clockwise to (-3, 2), move by (10, 20).
  EXPECT_NEAR(p.x, 7, 1e-9);
  EXPECT_NEAR(p.y, 22, 1e-9);
  const Point2 back = m.Inverse()->Apply(p);
  EXPECT_NEAR(back.x, 1, 1e-9);
  EXPECT_NEAR(back.y, 1, 1e-9);
  EXPECT_NEAR(m.ScaleX(), 2, 1e-9);
  EXPECT_NEAR(m.ScaleY(), 3, 1e-9);
}

TEST(Affine, ASquashedOrNonFiniteTransformIsNotDrawable) {
  EXPECT_FALSE(Affine::Scaling(1, 0).IsDrawable());
  EXPECT_FALSE(Affine::Scaling(1, 0).Inverse().has_value());
  EXPECT_FALSE((Affine{1, 0, 0, 1, std::nan(""), 0}).IsDrawable());
  // Small is not squashed: the determinant here is only 1e-8, and the transform must still count
  // as drawable.
  EXPECT_TRUE(Affine::Scaling(1e-4, 1e-4).IsDrawable());
}

TEST(OrthographicCamera, MapsTheViewCentreAndEdgesAndBack) {
  OrthographicCamera camera;
  camera.position = {1, 2};
  camera.orthographicSize = 8;  // 16 units over 1920 pixels: 120 pixels a unit
  EXPECT_DOUBLE_EQ(camera.PixelsPerUnit(), 120);
  EXPECT_DOUBLE_EQ(camera.WorldWidth(), 9);
  const Point2 centre = camera.WorldToScreen({1, 2});
  EXPECT_DOUBLE_EQ(centre.x, 540);
  EXPECT_DOUBLE_EQ(centre.y, 960);
  const Point2 topLeft = camera.WorldToScreen({1 - 4.5, 2 + 8});
  EXPECT_NEAR(topLeft.x, 0, 1e-9);
  EXPECT_NEAR(topLeft.y, 0, 1e-9);
  // The bottom-right pixel is half a view from the centre: (1 + 4.5, 2 - 8) = (5.5, -6).
  const Point2 world = camera.ScreenToWorld({1080, 1920});
  EXPECT_NEAR(world.x, 5.5, 1e-9);
  EXPECT_NEAR(world.y, -6, 1e-9);
  const Point2 viaTransform = camera.ScreenToWorldTransform().Apply({1080, 1920});
  EXPECT_NEAR(viaTransform.x, 5.5, 1e-9);
  EXPECT_NEAR(viaTransform.y, -6, 1e-9);
}

TEST(CanvasScale, KeepsTheReferenceOnItsOwnSizeAndScalesUniformlyElsewhere) {
  const CanvasScale same = CanvasScale::Fit(1080, 1920);
  EXPECT_DOUBLE_EQ(same.scale, 1);
  const Point2 top = same.canvasToScreen.Apply({0, 1920});
  EXPECT_DOUBLE_EQ(top.y, 0);

  const CanvasScale half = CanvasScale::Fit(540, 960);
  EXPECT_DOUBLE_EQ(half.scale, 0.5);
  EXPECT_DOUBLE_EQ(half.height, 1920);

  // A wider window: matching the height keeps 1920 canvas units from bottom to top.
  const CanvasScale wide = CanvasScale::Fit(1440, 1920, 1080, 1920, 1.0);
  EXPECT_DOUBLE_EQ(wide.scale, 1);
  EXPECT_DOUBLE_EQ(wide.width, 1440);
  // Pixel row 0 is the top of the window, hence canvas y 1920; at scale 1 the x stays 720.
  const Point2 canvas = wide.ScreenToCanvas({720, 0});
  EXPECT_DOUBLE_EQ(canvas.x, 720);
  EXPECT_DOUBLE_EQ(canvas.y, 1920);
}

}  // namespace
}  // namespace vials
