/*
 * Pins down what a whole repaint does on small frames: the order in which commands are drawn, and
 * where sprites, lines, particles and clips land. The order cases only ask Painter::DrawOrder for
 * indices and paint nothing; the other tests call Paint and read single pixels back from the
 * FrameSurface. Where it matters how often a picture is rasterised, they read the draw counter of
 * SolidSprite or the entry count of the painter's sprite store, both of which carry over from one
 * Paint to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

using testing::Near;
using testing::SolidSprite;
using testing::SpriteAt;

// `expected` holds indices into `keys`: {1, 2, 0} means that the second key submitted is drawn
// first and the first one last.
struct OrderCase {
  const char* name;
  std::vector<SortKey> keys;         // in submission order
  std::vector<std::size_t> expected; // draw order
};

class PainterDrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PainterDrawOrder, SortsByLayerThenFarZThenSortingOrderThenHierarchyKeepingTies) {
  const OrderCase& c = GetParam();
  std::vector<DrawCommand> commands;
  SolidSprite solid;
  for (const SortKey& key : c.keys) commands.push_back(SpriteAt(solid.sprite, 5, 5, 4, 4, Color::White(), key));
  EXPECT_EQ(Painter::DrawOrder(commands), c.expected);
}

// In the hierarchy case the third key goes first for its sorting order of 0, despite its 9, and
// only then does 2 come before 7. NaN has to be given a fixed place, here between 1 and -1,
// because comparing it raw breaks the strict weak ordering that the standard sorts demand. The
// case names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, PainterDrawOrder,
    ::testing::Values(
        OrderCase{"FarZFirst", {{0, -1.0F}, {0, 2.0F}, {0, 0.0F}}, {1, 2, 0}},
        OrderCase{"SortingOrderWithinZ", {{0, 0.0F, 3}, {0, 0.0F, -1}, {0, 0.0F, 0}}, {1, 2, 0}},
        OrderCase{"HierarchyWithinSortingOrder", {{0, 0.0F, 1, 7}, {0, 0.0F, 1, 2}, {0, 0.0F, 0, 9}}, {2, 1, 0}},
        OrderCase{"ZBeatsSortingOrder", {{0, 0.0F, -5}, {0, 1.0F, 5}}, {1, 0}},
        OrderCase{"UiLayerOverTheNearestWorld", {{1, 50.0F}, {0, -50.0F, 100}}, {1, 0}},
        OrderCase{"TiesKeepSubmissionOrder", {{0, 1.0F, 2, 3}, {0, 1.0F, 2, 3}, {0, 1.0F, 2, 3}}, {0, 1, 2}},
        OrderCase{"NaNZSortsAsZero", {{0, 1.0F}, {0, std::nanf("")}, {0, -1.0F}}, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Painter, TheLaterOfTwoOverlappingSpritesCoversTheEarlier) {
  SolidSprite red(Color(1, 0, 0));
  SolidSprite blue(Color(0, 0, 1));
  Painter painter;
  FrameSurface frame(40, 40);
  // Submitted red last, but blue is nearer (smaller z): blue must win where they overlap.
  std::vector<DrawCommand> commands = {SpriteAt(blue.sprite, 20, 20, 20, 20, Color::White(), {0, -1.0F}),
                                       SpriteAt(red.sprite, 25, 25, 20, 20, Color::White(), {0, 0.0F})};
  painter.Paint(frame, commands, Color::Black());
  // Blue covers 10 to 30 and red 15 to 35 both ways, so (22, 22) lies in both and (33, 33) in red
  // alone.
  EXPECT_TRUE(Near(frame.PixelAt(22, 22), Color(0, 0, 1)));
  EXPECT_TRUE(Near(frame.PixelAt(33, 33), Color(1, 0, 0)));
  EXPECT_TRUE(Near(frame.PixelAt(2, 2), Color(0, 0, 0)));
}

TEST(Painter, PlacesSpritesUprightWithTheirPivotAndTintAndAlpha) {
  // Top half white, bottom half black: shows whether the picture is upright.
  auto split = Sprite::Vector("split", 10, 10, [](cairo_t* cr, double w, double h, const Color&) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, h / 2, w, h / 2);
    cairo_fill(cr);
  });
  Painter painter;
  FrameSurface frame(100, 100);
  DrawCommand command{{}, std::nullopt, SpriteDraw{split, PixelPlacement(10, 90), 40, 40, {0, 0}, Color(1, 0.5F, 0)}};
  painter.Paint(frame, std::span(&command, 1), Color(0, 0, 1));
  // Pivot at the bottom-left corner: the sprite covers x 10..50, y 50..90.
  EXPECT_TRUE(Near(frame.PixelAt(30, 60), Color(1, 0.5F, 0)));  // upper half, tinted
  // Black stays black under a tint, so this pixel shows that the lower half of the picture is at
  // the bottom.
  EXPECT_TRUE(Near(frame.PixelAt(30, 85), Color(0, 0, 0)));
  EXPECT_TRUE(Near(frame.PixelAt(5, 60), Color(0, 0, 1)));
  EXPECT_TRUE(Near(frame.PixelAt(30, 45), Color(0, 0, 1)));

  std::get<SpriteDraw>(command.shape).color = Color(1, 1, 1, 0.5F);
  painter.Paint(frame, std::span(&command, 1), Color(0, 0, 1));
  // Half of white over blue: 0.5 * (1, 1, 1) + 0.5 * (0, 0, 1) = (0.5, 0.5, 1).
  EXPECT_TRUE(Near(frame.PixelAt(30, 60), Color(0.5F, 0.5F, 1)));
}

TEST(Painter, WorldSpritesThroughTheCameraAreRasterisedOnceAndThenBlitted) {
  SolidSprite solid(Color(0, 1, 0));
  Painter painter;
  FrameSurface frame(108, 192);
  // Half the view is 5 units high, so 192 pixels show 10 units, 19.2 pixels each. The sprites
  // stand 0.4 units or 7.68 pixels apart and so begin at different fractions of a pixel.
  OrthographicCamera camera{{0, 0}, 5, 108, 192};
  std::vector<DrawCommand> commands;
  for (int i = 0; i < 10; ++i) {
    const Affine node = Affine::Translation(-2 + i * 0.4, 0);
    commands.push_back({{}, std::nullopt, SpriteDraw{solid.sprite, camera.WorldToScreenTransform() * node, 0.5, 0.5}});
  }
  painter.Paint(frame, commands);
  // 9.6 pixels wide: edges rounded to the pixel grid make each 9 or 10 pixels wide.
  EXPECT_LE(*solid.draws, 2);
  const int first = *solid.draws;
  // The same list again must not move the counter: what was rasterised has to outlive the Paint
  // call that needed it.
  painter.Paint(frame, commands);
  EXPECT_EQ(*solid.draws, first);
  // World (0, 0) is the frame centre; x = -2 + 5 * 0.4 = 0 holds the sixth sprite.
  EXPECT_TRUE(Near(frame.PixelAt(54, 96), Color(0, 1, 0)));
  EXPECT_TRUE(Near(frame.PixelAt(54, 120), Color(0, 0, 0)));
}

TEST(Painter, LinesBlendFromTheirStartColourToTheirEndColour) {
  Painter painter;
  FrameSurface frame(200, 40);
  DrawCommand line{{}, std::nullopt, LineDraw{PixelPlacement(0, 20), {10, 0}, {190, 0}, Color(1, 0, 0), Color(0, 0, 1), 8}};
  painter.Paint(frame, std::span(&line, 1), Color::Black());
  // Pixel 12 lies 2 / 180 of the way along, where red is still about 0.99; pixel 100 lies 90 / 180
  // along, half of each colour.
  const Color start = frame.PixelAt(12, 20);
  const Color end = frame.PixelAt(188, 20);
  const Color middle = frame.PixelAt(100, 20);
  EXPECT_GT(start.r, 0.9F);
  EXPECT_GT(end.b, 0.9F);
  EXPECT_NEAR(middle.r, 0.5F, 0.05F);
  EXPECT_NEAR(middle.b, 0.5F, 0.05F);
  EXPECT_TRUE(Near(frame.PixelAt(100, 10), Color::Black()));  // 8 wide: ends 4 from the centre line
  EXPECT_TRUE(Near(frame.PixelAt(5, 20), Color::Black()));    // butt caps end at the points
}

TEST(Painter, ParticlesShareAFewRasterisationsAcrossSizesAndColoursFade) {
  Painter painter;
  FrameSurface frame(400, 200);
  // Small sparks keep their whole pixel size; large ones share rungs of a size ladder.
  auto burst = [&](double from, double step) {
    ParticlesDraw draw{PixelPlacement(0, 200), nullptr, {}};
    for (int i = 0; i < 100; ++i) {
      draw.particles.push_back({{20.0 + i * 3.6, 100}, from + i * step, i * 0.1, Color(1, 0.8F, 0.2F, 1.0F - i * 0.009F)});
    }
    DrawCommand command{{}, std::nullopt, draw};
    painter.Paint(frame, std::span(&command, 1), Color::Black());
  };
  burst(10.0, 0.1);  // 10 .. 20 pixels
  // Sizes 10.0 to 19.9 fall on the whole pixels 10 to 20, which makes 11 entries. The hundred
  // particles all differ in angle and alpha, so neither may lead to an entry of its own.
  EXPECT_EQ(painter.Sprites().Stats().entries, 11U);
  const Color centre = frame.PixelAt(21, 100);
  EXPECT_GT(centre.r, 0.6F);
  EXPECT_TRUE(Near(frame.PixelAt(100, 20), Color::Black()));
  // Without this the 11 entries of the first burst would count against the limit of 5 below.
  painter.Sprites().Clear();
  burst(60.0, 0.6);  // 60 .. 120 pixels: one doubling
  EXPECT_LE(painter.Sprites().Stats().entries, 5U);
}

TEST(Painter, SkipsWhatCannotBeDrawnAndDrawsTheRest) {
  SolidSprite solid(Color(1, 1, 0));
  Painter painter;
  FrameSurface frame(20, 20);
  // The sprite under the flattened clip would cover the whole frame, (15, 15) included, so a clip
  // that cannot be used must hide its sprite and not be ignored. The one good command stands last
  // to show that the painter goes on after the others.
  std::vector<DrawCommand> commands = {
      {{}, std::nullopt, SpriteDraw{nullptr, PixelPlacement(10, 10), 5, 5}},
      {{}, std::nullopt, SpriteDraw{solid.sprite, Affine::Scaling(0, 1), 5, 5}},
      {{}, std::nullopt, SpriteDraw{solid.sprite, PixelPlacement(10, 10), 0, 5}},
      {{}, ClipRect{Affine::Scaling(1, 0), 1, 1}, SpriteDraw{solid.sprite, PixelPlacement(10, 10), 20, 20}},
      {{}, std::nullopt, LineDraw{PixelPlacement(0, 10), {0, 0}, {20, 0}, Color::White(), Color::White(), -1}},
      {{}, std::nullopt, TextDraw{PixelPlacement(10, 10), "", {}, 20, 20}},
      SpriteAt(solid.sprite, 5, 5, 4, 4),
  };
  painter.Paint(frame, commands, Color::Black());
  EXPECT_TRUE(Near(frame.PixelAt(5, 5), Color(1, 1, 0)));
  EXPECT_TRUE(Near(frame.PixelAt(15, 15), Color::Black()));
}


TEST(Painter, SpritesThatAbutInLocalSpaceAbutOnScreenWithoutASeam) {
  testing::SolidSprite solid(Color(1, 0, 0));
  Painter painter;
  FrameSurface frame(40, 200);
  // Layers 13.37 pixels tall stacked from a fractional start: no row may show the background.
  std::vector<DrawCommand> commands;
  // Neighbours share an edge at a fraction of a pixel, the first at 190.6 - 13.37 = 177.23, and
  // must both settle it on the same row. The top of the stack is at 190.6 - 12 * 13.37 = 30.16, so
  // the rows checked below lie well inside.
  for (int i = 0; i < 12; ++i) {
    commands.push_back({{}, std::nullopt,
                        SpriteDraw{solid.sprite, PixelPlacement(20.3, 190.6) * Affine::Translation(0, 13.37 * i), 20,
                                   13.37, {0.5, 0}}});
  }
  painter.Paint(frame, commands, Color::Black());
  for (int y = 32; y < 190; ++y) ASSERT_TRUE(testing::Near(frame.PixelAt(20, y), Color(1, 0, 0))) << y;
}


TEST(Painter, WhatLiesOffTheFrameIsNeitherRasterisedNorDrawn) {
  testing::SolidSprite solid(Color(1, 0, 0));
  Painter painter;
  FrameSurface frame(100, 100);
  std::vector<DrawCommand> commands = {testing::SpriteAt(solid.sprite, -500, 50, 200, 200),
                                       testing::SpriteAt(solid.sprite, 50, 5000, 10, 10)};
  painter.Paint(frame, commands, Color::Black());
  EXPECT_EQ(*solid.draws, 0);
  // One pixel of it reaching in is enough to draw.
  commands.push_back(testing::SpriteAt(solid.sprite, -99, 50, 200, 200));
  painter.Paint(frame, commands, Color::Black());
  EXPECT_EQ(*solid.draws, 1);
  EXPECT_TRUE(testing::Near(frame.PixelAt(0, 50), Color(1, 0, 0)));
}

}  // namespace
}  // namespace vials
