// Turned pictures: sprites turned alike under one mask (the liquid of a tilted glass) are painted
// as one upright picture turned onto the frame once, and a turned picture under no mask is
// blended by the painter itself. Both must look as Cairo drawing each command does, and painting
// only what changed must still give a whole repaint's pixels while such a group turns, changes,
// splits and joins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

using testing::Area;
using testing::SamePixels;
using testing::SolidSprite;
using testing::SpriteAt;

constexpr int W = 320;
constexpr int H = 240;
const Color BACKGROUND(0.1F, 0.2F, 0.3F);

// A layer of liquid: shaded across its width in its own colour.
SpriteRef Stripe() {
  return Sprite::Vector(
      "stripe", 64, 32,
      [](cairo_t* cr, double w, double h, const Color& tint) {
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(shade, 0, tint.r * 0.5, tint.g * 0.5, tint.b * 0.5);
        cairo_pattern_add_color_stop_rgb(shade, 0.3, std::min(1.0F, tint.r * 1.3F), std::min(1.0F, tint.g * 1.3F),
                                         std::min(1.0F, tint.b * 1.3F));
        cairo_pattern_add_color_stop_rgb(shade, 1, tint.r * 0.6, tint.g * 0.6, tint.b * 0.6);
        cairo_set_source(cr, shade);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
      },
      SpriteTint::Drawn);
}

// The glass over the liquid: a faint body with a bright rim, anti-aliased everywhere.
SpriteRef Cover() {
  return Sprite::Vector("cover", 32, 64, [](cairo_t* cr, double w, double h, const Color&) {
    cairo_rectangle(cr, w * 0.1, h * 0.05, w * 0.8, h * 0.9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w * 0.08);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
  });
}

struct Sprites {
  SpriteRef stripe = Stripe();
  SpriteRef cover = Cover();
  SolidSprite mark{Color(0.9F, 0.2F, 0.7F)};
  SolidSprite floor{Color(0.8F, 0.75F, 0.6F)};
};

// A tilted glass: its layers turned by `liquidAngle` (levelled) under a round-bottomed mask
// turned with the glass by `angle`, the glass's picture over them.
struct Glass {
  double x = 150, y = 120, angle = 0.5, liquidAngle = 0.62, width = 44;
  std::vector<Color> layers = {Color(0.9F, 0.2F, 0.3F), Color(0.2F, 0.5F, 0.95F), Color(0.95F, 0.8F, 0.2F),
                               Color(0.3F, 0.8F, 0.4F)};
  bool interloper = false;    // an upright mark between the second and the third layer
  double markX = 4.0;
  double jitter = 0.0;        // turns each layer by a hair of its own, so that none are alike
  bool coverClipped = false;  // the glass under a mask larger than the frame: Cairo draws it
  bool covered = true;        // the glass's picture drawn at all
  double gap = 0.0;           // between the layers, which then touch nothing of each other

  void AddTo(std::vector<DrawCommand>& out, const Sprites& sprites) const {
    const Affine at = PixelPlacement(x, y);
    const double slot = 22.0;
    const double step = slot + gap;
    const ClipRect mask{at * Affine::Rotation(angle), width - 6, step * 4, (width - 6) * 0.5};
    for (std::size_t i = 0; i < layers.size(); ++i) {
      DrawCommand layer;
      layer.clip = mask;
      const Affine place = at * Affine::Rotation(liquidAngle + jitter * static_cast<double>(i + 1)) *
                           Affine::Translation(0, -step * 2 + step * static_cast<double>(i));
      layer.shape = SpriteDraw{sprites.stripe, place, width * 1.8, slot * 1.02, {0.5, 0.0}, layers[i]};
      out.push_back(layer);
      if (interloper && i == 1) out.push_back(SpriteAt(sprites.mark.sprite, x + markX, y - 3, 9, 9));
    }
    if (!covered) return;
    DrawCommand glass;
    glass.key.sortingOrder = 1;
    glass.shape = SpriteDraw{sprites.cover, at * Affine::Rotation(angle), width, slot * 4 + 12};
    if (coverClipped) glass.clip = ClipRect{PixelPlacement(W * 0.5, H * 0.5), W * 2.0, H * 2.0, 0.0};
    out.push_back(glass);
  }
};

std::vector<DrawCommand> Scene(const Sprites& sprites, const std::vector<Glass>& glasses) {
  std::vector<DrawCommand> commands = {SpriteAt(sprites.floor.sprite, W * 0.5, H * 0.5, W - 30.0, H - 24.0)};
  commands[0].key.z = 10;
  for (const Glass& glass : glasses) glass.AddTo(commands, sprites);
  return commands;
}

TEST(PainterTurned, AGroupAndATurnedPictureLookAsCairoDrawingEachCommand) {
  const Sprites sprites;
  struct Tilt {
    double angle, liquidAngle;
  };
  const std::vector<Tilt> tilts = {{0.5, 0.62}, {1.3, 1.1}, {-2.4, -2.2}, {3.0, 2.9}, {1.5707963, 1.5707963}};
  for (const Tilt& tilt : tilts) {
    SCOPED_TRACE("angle " + std::to_string(tilt.angle));
    Glass glass;
    glass.angle = tilt.angle;
    glass.liquidAngle = tilt.liquidAngle;
    Glass each = glass;
    each.jitter = 1e-4;  // 0.01 pixel at most, but no longer turned alike
    each.coverClipped = true;
    Painter painter;
    FrameSurface grouped(W, H), reference(W, H);
    painter.Paint(grouped, Scene(sprites, {glass}), BACKGROUND);
    painter.Paint(reference, Scene(sprites, {each}), BACKGROUND);
    float worst = 0.0F;
    double sum = 0.0;
    int differing = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const Color a = grouped.PixelAt(x, y);
        const Color b = reference.PixelAt(x, y);
        const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        worst = std::max(worst, d);
        sum += d;
        differing += d > 0.02F ? 1 : 0;
      }
    }
    // Pixels on the edges between layers mix the two colours a little otherwise (the group is
    // filtered once, not layer by layer); nothing else may differ.
    EXPECT_LT(worst, 0.35F);
    EXPECT_LT(sum / (W * H), 0.001);
    EXPECT_LT(differing, 300) << "of " << W * H << " pixels";
    const Point2 middle = (PixelPlacement(glass.x, glass.y) * Affine::Rotation(glass.liquidAngle)).Apply({0, -11});
    const int mx = static_cast<int>(middle.x);
    const int my = static_cast<int>(middle.y);
    EXPECT_TRUE(testing::Near(grouped.PixelAt(mx, my), reference.PixelAt(mx, my), 0.01F)) << "inside the second layer";
    EXPECT_FALSE(testing::Near(grouped.PixelAt(mx, my), BACKGROUND, 0.1F)) << "the liquid is drawn";
  }
}

TEST(PainterTurned, PaintingWhatChangedMatchesAWholeRepaintAsAGroupTurnsSplitsAndJoins) {
  const Sprites sprites;
  std::vector<Glass> glasses(2);
  glasses[1].x = 200;
  glasses[1].y = 110;
  glasses[1].angle = -0.8;
  glasses[1].liquidAngle = -0.5;
  Glass& a = glasses[0];
  Glass& b = glasses[1];
  struct Step {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Step> steps = {
      {"still", [] {}},
      {"tilted further", [&] { a.angle += 0.07, a.liquidAngle += 0.05; }},
      {"a layer recoloured", [&] { a.layers[2] = Color(0.6F, 0.3F, 0.9F); }},
      {"the top layer drained", [&] { a.layers.pop_back(); }},
      {"a layer poured in", [&] { a.layers.push_back(Color(0.1F, 0.9F, 0.9F)); }},
      {"split by a mark between its layers", [&] { a.interloper = true; }},
      {"the mark moved", [&] { a.markX -= 5.5; }},
      {"joined again", [&] { a.interloper = false; }},
      {"moved by a fraction of a pixel", [&] { a.x += 0.3, a.y -= 0.45; }},
      {"the other glass turned over it", [&] { b.angle += 0.2, b.liquidAngle += 0.15; }},
      {"its mask narrowed", [&] { a.width -= 1.5; }},
      {"its glass lifted off the liquid", [&] { a.covered = false; }},
      {"the other glass moved away", [&] { b.x = 275; }},
      {"nearly upright", [&] { a.angle = a.liquidAngle = 0.04; }},
      {"the top layer recoloured", [&] { a.layers.back() = Color(0.95F, 0.95F, 0.3F); }},
      {"the layers parted", [&] { a.gap = 12; }},
      {"the top one recoloured again", [&] { a.layers.back() = Color(0.3F, 0.95F, 0.95F); }},
      {"upright again: no longer turned", [&] { a.angle = 0, a.liquidAngle = 0; }},
      {"tilted again, the liquid along", [&] { a.angle = a.liquidAngle = 0.9; }},
      {"faded", [&] { a.layers[0] = a.layers[0].WithAlpha(0.4F); }},
  };
  Painter changes, whole;
  FrameSurface kept(W, H), fresh(W, H);
  changes.PaintChanges(kept, Scene(sprites, glasses), BACKGROUND);
  for (int round = 0; round < 2; ++round) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.name) + ", round " + std::to_string(round));
      step.apply();
      const std::vector<DrawCommand> commands = Scene(sprites, glasses);
      const std::span<const PixelRect> damage = changes.PaintChanges(kept, commands, BACKGROUND);
      whole.Paint(fresh, commands, BACKGROUND);
      ASSERT_TRUE(SamePixels(kept, fresh)) << damage.size() << " rectangles painted";
      if (std::string(step.name) == "still") {
        EXPECT_TRUE(damage.empty());
      }
      EXPECT_LT(Area(damage), W * H / 2) << "a part of the frame only";
      a.x += round == 0 ? 0.0 : 0.1;  // the second round from slightly other places
    }
  }
}

}  // namespace
}  // namespace vials
