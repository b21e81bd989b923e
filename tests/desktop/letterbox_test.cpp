/*
 * Checks how window points and touch fractions become frame pixels. Fit takes the window size and
 * the drawable's pixel size and yields a box in pixels; WindowToFrame and NormalizedToFrame then
 * map input into that box, and Contains tells whether the result lies on the picture.
 */
#include "platform/desktop/letterbox.h"

#include <gtest/gtest.h>

namespace vials {
namespace {

struct FitCase {
  const char* name;
  int windowWidth, windowHeight, pixelWidth, pixelHeight;
  int x, y, width, height;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

// In each case the box starts at 0, 0 and has the drawable's pixel size, so no bars appear. Sides
// of zero or less become 1, which keeps the box from being empty.
TEST_P(LetterboxFit, ThePictureFillsTheDrawableWhateverItsShape) {
  const FitCase& c = GetParam();
  const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight, c.pixelWidth, c.pixelHeight);
  EXPECT_EQ(box.x, c.x);
  EXPECT_EQ(box.y, c.y);
  EXPECT_EQ(box.width, c.width);
  EXPECT_EQ(box.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterboxFit,
    ::testing::Values(FitCase{"portrait_9_16", 540, 960, 540, 960, 0, 0, 540, 960},
                      FitCase{"tall_phone_9_21", 540, 1260, 540, 1260, 0, 0, 540, 1260},
                      FitCase{"tablet_3_4", 768, 1024, 768, 1024, 0, 0, 768, 1024},
                      FitCase{"landscape", 1920, 1080, 1920, 1080, 0, 0, 1920, 1080},
                      FitCase{"high_density_draws_at_the_pixels", 540, 960, 1080, 1920, 0, 0, 1080, 1920},
                      FitCase{"odd_size", 541, 961, 541, 961, 0, 0, 541, 961},
                      FitCase{"degenerate_sides_count_as_one", 0, -5, 0, 0, 0, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, MapsWindowPointsAndTouchFractionsToFramePixels) {
  // a 800 × 960 window on a screen of twice the density
  const Letterbox box = Letterbox::Fit(800, 960, 1600, 1920);
  ASSERT_EQ(box.x, 0);
  ASSERT_EQ(box.width, 1600);

  // Window points scale by pixels over window size: 400 * 1600 / 800 = 800 and 480 * 1920 / 960 =
  // 960.
  const Vector2 centre = box.WindowToFrame(400, 480);
  EXPECT_FLOAT_EQ(centre.x, 800);
  EXPECT_FLOAT_EQ(centre.y, 960);
  EXPECT_TRUE(box.Contains(centre));

  const Vector2 touch = box.NormalizedToFrame(0.5F, 0.25F);
  EXPECT_FLOAT_EQ(touch.x, 800);
  EXPECT_FLOAT_EQ(touch.y, 480);

  // The far edge is exclusive: window x 799 maps to 1598 and is inside, 800 maps to 1600, the
  // box's width, and is outside.
  EXPECT_TRUE(box.Contains(box.WindowToFrame(0, 0)));
  EXPECT_TRUE(box.Contains(box.WindowToFrame(799, 959)));
  EXPECT_FALSE(box.Contains(box.WindowToFrame(800, 480)));
  EXPECT_FALSE(box.Contains(box.WindowToFrame(-1, 480)));
}

}  // namespace
}  // namespace vials
