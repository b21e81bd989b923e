#include <gtest/gtest.h>

#include <string>

#include "art/art.h"
#include "art/art_preview.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"
#include "render_output.h"

namespace vials {
namespace {

// The whole drawing layer on one frame: a background, rows of glass tubes with tinted balls and
// masked liquid, a pour line, a burst of particles, confetti and text, written under the build
// folder as render_output/preview.png.
TEST(PreviewFrame, PaintsALevelWithEveryKindOfDrawingAndWritesIt) {
  SpriteLibrary library;
  RegisterArt(library);
  Painter painter;
  const art::PreviewOptions options;
  const std::vector<DrawCommand> commands = art::PreviewFrame(library, options);
  FrameSurface frame;
  painter.Paint(frame, commands);
  const std::string path = testing::RenderOutput("preview.png");
  frame.WritePng(path);

  const CairoSurface written = ReadPngFile(path);
  EXPECT_EQ(written.Width(), 1080);
  EXPECT_EQ(written.Height(), 1920);

  // The corner shows nothing but the background.
  const CairoSurface background =
      SpriteCache::Rasterize(*library.Get(options.background), 1080, 1920, Color::White());
  FrameSurface alone;
  cairo_t* cr = cairo_create(alone.Surface());
  cairo_set_source_surface(cr, background.Get(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const Color corner = frame.PixelAt(40, 1700);
  const Color expected = alone.PixelAt(40, 1700);
  EXPECT_NEAR(corner.r, expected.r, 0.01F);
  EXPECT_NEAR(corner.b, expected.b, 0.01F);

  // The bottom ball of the first tube, sorted red: its centre is red (world x -3.2 at 120 px a
  // unit from the frame centre; the bottom row is at world y 1.2).
  const Color ball = frame.PixelAt(540 - static_cast<int>(3.2 * 120) + 2, 960 - static_cast<int>((1.2 + 0.40) * 120));
  EXPECT_GT(ball.r, 0.6F);
  EXPECT_LT(ball.g, 0.45F);

  // The level number near the top centre puts light pixels on the background.
  int light = 0;
  for (int x = 380; x < 700; x += 2) {
    const Color c = frame.PixelAt(x, 135);
    light += (c.r > 0.95F && c.g > 0.95F && c.b > 0.95F) ? 1 : 0;
  }
  EXPECT_GT(light, 10);
}

}  // namespace
}  // namespace vials
