/*
 * Rasterizes the sprites that RegisterArt puts into a library and checks the resulting pixels,
 * writing pictures to look at along the way. Each test fills a SpriteLibrary of its own, so no
 * drawing state passes from one test to the next. The first two tests turn a picture into alpha
 * shares with Measure, the third copies a ball onto a frame and reads single pixels, and the last
 * builds lists of draw commands for a Painter and checks nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "art/art.h"
#include "art/art_paint.h"
#include "platform/render/frame_surface.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"
#include "render_output.h"

namespace vials {
namespace {

// Share of pixels with some opacity, and of fully opaque ones.
struct Coverage {
  // Counts the opaque pixels too, so it is never below the other share. Both lie between 0 and 1.
  double any = 0;
  double opaque = 0;
};

// Reads the pixels as 32-bit words with alpha in the top byte, so the surface must be an image
// surface in such a format and have at least one pixel, as the shares divide by its area. A word
// 0x80402010 has alpha 128 and counts as visible but not as opaque.
Coverage Measure(const CairoSurface& surface) {
  // Cairo may hold back drawing; it must be flushed before the memory is read directly.
  cairo_surface_flush(surface.Get());
  const unsigned char* data = cairo_image_surface_get_data(surface.Get());
  const int stride = cairo_image_surface_get_stride(surface.Get());
  std::size_t any = 0;
  std::size_t opaque = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    // The stride is in bytes and may exceed four times the width, so the offset is added to the
    // byte pointer before the cast to words.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < surface.Width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      any += a > 0 ? 1 : 0;
      opaque += a == 255 ? 1 : 0;
    }
  }
  const double total = static_cast<double>(surface.Width()) * surface.Height();
  return {any / total, opaque / total};
}

TEST(Art, EverySpriteIsRegisteredAndDrawsAtItsNaturalSize) {
  SpriteLibrary library;
  RegisterArt(library);
  const char* names[] = {art::GLASS,        art::GLASS_BACK,  art::BALL,      art::LIQUID,   art::PARTICLE,
                         art::SPARKLE,      art::CONFETTI,    art::PANEL,     art::BUTTON_ROUND,
                         art::BUTTON_WIDE,  art::ICON_MENU,   art::ICON_REPLAY, art::ICON_ADD, art::HAND,
                         art::HAND_MIRRORED, art::ICON_LOCK, art::SELECTION_FRAME, art::HINT_BUBBLE};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const SpriteRef& sprite = library.Get(name);
    // Only sprites in the Drawn mode are given a colour here; the others are drawn with white.
    const Color tint = sprite->TintMode() == SpriteTint::Drawn ? Color(0.85F, 0.2F, 0.3F) : Color::White();
    const CairoSurface picture = SpriteCache::Rasterize(*sprite, static_cast<int>(sprite->NaturalWidth()),
                                                        static_cast<int>(sprite->NaturalHeight()), tint);
    const Coverage coverage = Measure(picture);
    // An empty or nearly empty picture fails: at 100 by 100 pixels, more than 500 must be visible.
    EXPECT_GT(coverage.any, 0.05);
    WritePngFile(picture.Get(), testing::RenderOutput(std::string("art_") + name + ".png"));
  }
  // A lower bound, so further backgrounds can be added without touching this test.
  EXPECT_GE(art::BackgroundNames().size(), 6U);
}

TEST(Art, BackgroundsCoverTheWholeFrameAtAnySize) {
  SpriteLibrary library;
  RegisterArt(library);
  for (const std::string& name : art::BackgroundNames()) {
    SCOPED_TRACE(name);
    const SpriteRef& sprite = library.Get(name);
    // Both sizes are 9:16, so the scale changes between them but the proportions do not.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{180, 320}}) {
      const CairoSurface picture = SpriteCache::Rasterize(*sprite, w, h, Color::White());
      // A single pixel with alpha 254 is enough to fail, since the share is exactly 1 only when
      // the count equals the area.
      EXPECT_DOUBLE_EQ(Measure(picture).opaque, 1.0);
      // Both sizes would go to the same file name, so only the large one is written.
      if (w == 1080) WritePngFile(picture.Get(), testing::RenderOutput("art_" + name + ".png"));
    }
  }
}

TEST(Art, TintedBallKeepsItsShadingAndHighlight) {
  SpriteLibrary library;
  RegisterArt(library);
  const CairoSurface ball = SpriteCache::Rasterize(*library.Get(art::BALL), 128, 128, Color(0.1F, 0.4F, 0.9F));
  FrameSurface frame(128, 128);
  cairo_t* cr = cairo_create(frame.Surface());
  // Drawn at the origin without scaling, so frame coordinates are the ball's own pixel
  // coordinates.
  cairo_set_source_surface(cr, ball.Get(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const Color lit = frame.PixelAt(64, 64);
  const Color spot = frame.PixelAt(38, 34);   // the specular core, upper left
  const Color shade = frame.PixelAt(108, 100);  // lower right, towards the rim
  EXPECT_GT(lit.b, lit.r);                      // the tint shows
  // The tint's channels add up to only 1.4 of a possible 3, so the tint alone cannot reach this
  // sum.
  EXPECT_GT(spot.r + spot.g + spot.b, 2.6F);    // nearly white highlight
  EXPECT_LT(shade.b, lit.b);                    // darker away from the light
  EXPECT_FLOAT_EQ(frame.PixelAt(2, 2).a, 0.0F); // transparent outside the sphere
}

// Not a check: a contact sheet of every picture on a light and a dark ground, to look at.
TEST(Art, ContactSheetIsWritten) {
  SpriteLibrary library;
  RegisterArt(library);
  Painter painter;
  std::vector<DrawCommand> commands;
  const Color colors[] = {art::Hex(0xE63946), art::Hex(0x2A9D8F), art::Hex(0xF4A261), art::Hex(0x457B9D)};
  auto add = [&](const char* name, double x, double y, double w, double h, Color c = Color::White()) {
    commands.push_back({{}, std::nullopt, SpriteDraw{library.Get(name), PixelPlacement(x, y), w, h, {0.5, 0.5}, c}});
  };
  for (int half = 0; half < 2; ++half) {
    // The frame is 1040 high; each half takes 520, with its middle at 260 or 780.
    const double y = half == 0 ? 260 : 780;
    commands.push_back({{0, 10}, std::nullopt,
                        SpriteDraw{library.Get(half == 0 ? "background_candy" : "background_night"),
                                   PixelPlacement(600, y), 1200, 520}});
    add(art::GLASS_BACK, 80, y, 110, 420);
    add(art::GLASS, 80, y, 110, 420);
    add(art::GLASS_BACK, 210, y, 110, 420);
    // The step equals the block height of 80, so the four colours meet without a gap: in the upper
    // half they are placed at y 420, 340, 260 and 180.
    for (int i = 0; i < 4; ++i) add(art::LIQUID, 210, y + 160 - i * 80, 88, 80, colors[i]);
    add(art::GLASS, 210, y, 110, 420);
    for (int i = 0; i < 4; ++i) add(art::BALL, 340 + i * 100, y - 150, 90, 90, colors[i]);
    add(art::PANEL, 430, y + 80, 260, 280);
    add(art::BUTTON_ROUND, 640, y - 150, 120, 120);
    add(art::ICON_MENU, 640, y - 150, 80, 80, art::Hex(0x5A4FCF));
    add(art::BUTTON_WIDE, 640, y + 20, 200, 64);
    add(art::ICON_MENU, 780, y - 150, 100, 100);
    add(art::ICON_REPLAY, 900, y - 150, 100, 100);
    add(art::ICON_ADD, 1020, y - 150, 100, 100);
    add(art::HAND, 800, y + 80, 150, 200);
    add(art::PARTICLE, 920, y + 20, 60, 60, colors[0]);
    add(art::SPARKLE, 1000, y + 20, 60, 60, art::Hex(0xFFE066));
    add(art::CONFETTI, 940, y + 130, 60, 33, colors[1]);
    add(art::CONFETTI, 1040, y + 130, 60, 33, colors[2]);
  }
  FrameSurface frame(1200, 1040);
  painter.Paint(frame, commands, Color(0.5F, 0.5F, 0.5F));
  frame.WritePng(testing::RenderOutput("art_sheet.png"));

  // The strip reuses the list, so the sheet's commands must go first.
  commands.clear();
  const auto& names = art::BackgroundNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each background gets a 280 pixel column and is 270 wide, which leaves 10 pixels between
    // neighbours; the second is placed at x 420.
    commands.push_back({{}, std::nullopt,
                        SpriteDraw{library.Get(names[i]), PixelPlacement(140 + 280.0 * i, 250), 270, 480}});
  }
  FrameSurface strip(280 * static_cast<int>(names.size()), 500);
  painter.Paint(strip, commands, Color::White());
  strip.WritePng(testing::RenderOutput("art_backgrounds.png"));
}

}  // namespace
}  // namespace vials
