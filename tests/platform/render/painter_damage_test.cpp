// Painting only what changed: the same pixels as a whole repaint, frame after frame, for every
// kind of command (tinted, turned and shrunk sprites, masked sprites, gradient lines,
// particles, text, filled paths plain and shaded, masked or not); nothing painted when nothing changed; the list matching and the damage
// rectangles on their own.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/painter.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

using testing::Area;
using testing::SamePixels;
using testing::SolidSprite;
using testing::SpriteAt;

// Runs two painters side by side over the same command lists: one keeps its surface and repaints
// only the damage, the other repaints everything, and their pixels must agree byte for byte.
// Actors hold the changing state and turn it into draw commands, and Commands gathers these into a
// frame's list over a fixed floor. The later tests take the pieces alone: what forces a whole
// repaint, how MatchInOrder pairs two lists, and how DamageRegion merges rectangles.
constexpr int W = 160;
constexpr int H = 120;
const Color BACKGROUND(0.1F, 0.2F, 0.3F);

// A soft round picture: anti-aliased edges and a gradient, so any resampling shows.
SpriteRef Blob() {
  return Sprite::Vector("blob", 24, 24, [](cairo_t* cr, double w, double h, const Color&) {
    // The gradient's bright point sits at 0.4 of the width and height, off the centre of the disc,
    // so a turned copy does not look like an upright one.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.4, h * 0.4, 0, w * 0.5, h * 0.5, w * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.5, 0.6, 0.9, 0.7);
    cairo_set_source(cr, glow);
    // On the 24-unit picture the radius is 10.8 round a centre at 12, which leaves 1.2 units free
    // on each side, so the soft edge is not cut off.
    cairo_arc(cr, w * 0.5, h * 0.5, w * 0.45, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  });
}

// One thing on the screen that the test moves about; `Command` is how it is drawn now.
struct Actor {
  // KINDS must stay last: it counts the kinds before it, and the test deals actors out by the
  // remainder of a division by it.
  enum Kind { Sprite, Turned, Shrunk, Masked, Line, Particles, Label, Path, KINDS } kind = Sprite;
  double x = 0, y = 0, angle = 0, size = 20;
  Color color = Color::White();
  float z = 0;
  bool shown = true;
  // Printed by Label, while Path takes two choices from it: 1 is masked and moving, 3 only moving,
  // 4 only masked, 0 neither.
  int text = 0;

  // Depends on the actor's fields and the blob alone, so an untouched actor gives an equal command
  // in the next frame. The still frames rely on that to expect no damage.
  DrawCommand Command(const SpriteRef& blob) const {
    DrawCommand command;
    command.key.z = z;
    const Affine at = PixelPlacement(x, y);
    switch (kind) {
      case Sprite: command.shape = SpriteDraw{blob, at, size, size, {0.5, 0.5}, color}; break;
      case Turned: command.shape = SpriteDraw{blob, at * Affine::Rotation(angle), size * 1.5, size, {0.3, 0.5}, color}; break;
      // The scale and the larger size nearly cancel out: at size 20 a 60 by 40 rectangle comes out
      // at 18 by 12 pixels.
      case Shrunk: command.shape = SpriteDraw{blob, at * Affine::Scaling(0.3, 0.3), size * 3, size * 2, {0.5, 0.5}, color}; break;
      case Masked:
        command.shape = SpriteDraw{blob, at, size * 1.6, size * 1.6, {0.5, 0.5}, color};
        // At size 20 the mask is 20 by 24 over a 32 by 32 sprite, so it really cuts. It is shifted
        // by fractions of a pixel and turns while the sprite stays upright, which puts soft mask
        // edges across the picture.
        command.clip = ClipRect{PixelPlacement(x + 3.3, y + 1.7) * Affine::Rotation(angle * 0.5), size, size * 1.2, 5.0};
        break;
      case Line: {
        // The angle goes into the end point, not the placement, so turning the line changes its
        // geometry while its transform stays the same.
        LineDraw line{at, {0, 0}, {size * std::cos(angle), size * std::sin(angle)}, color, Color(1, 0.3F, 0.1F, 0.8F), 4.5, true};
        command.shape = line;
        break;
      }
      case Particles: {
        ParticlesDraw particles{at, nullptr, {}};
        for (int i = 0; i < 4; ++i) {
          // At size 20 the four sit at x offsets -8, -2, 4 and 10. Their heights all come from the
          // one angle, so a single turn moves the whole group.
          particles.particles.push_back({{i * size * 0.3 - size * 0.4, std::sin(angle + i) * size * 0.4}, 6.0 + 3 * i, angle * i, color});
        }
        command.shape = particles;
        break;
      }
      case Label: {
        TextStyle style;
        style.size = size * 0.7;
        style.color = color;
        style.outlineWidth = 1.5;
        style.outlineColor = Color(0.2F, 0, 0.4F);
        command.shape = TextDraw{at * Affine::Rotation(angle * 0.2), "Level " + std::to_string(text), style, size * 3, size, {0.5, 0.5}};
        break;
      }
      case Path: {
        // A turned slice of a round-bottomed glass, as a liquid layer is drawn: shaded across
        // it on even sizes, plain on odd ones, under a mask now and then, moving or still.
        PathDraw path{at * Affine::Rotation(angle), {}, color, {-size * 0.5, 0}, {size * 0.5, 0}, {}};
        // Nine points run along a half circle from pi to two pi. At size 20 they go from (-10, 6)
        // over (0, -4) to (10, 6); the two points added after the loop, (10, 18) and (-10, 12),
        // give the shape a slanted far side.
        for (int i = 0; i <= 8; ++i) {
          const double a = std::numbers::pi * (1.0 + i / 8.0);
          path.points.push_back({size * 0.5 * std::cos(a), size * 0.5 * std::sin(a) + size * 0.3});
        }
        path.points.push_back({size * 0.5, size * 0.9});
        path.points.push_back({-size * 0.5, size * 0.6});
        // The choice goes by quarters of a pixel: size 20 gives 80 and is shaded, size 14.3 gives
        // 57 and stays plain.
        if (static_cast<int>(size * 4) % 2 == 0) {
          // The last stop keeps its alpha of 0.6 however far the actor has faded, so a shaded path
          // does not vanish along with its colour.
          path.stops = {{0.0, Color(0.2F, 0.1F, 0.5F, color.a)}, {0.3, color}, {1.0, Color(0.1F, 0.6F, 0.2F, 0.6F)}};
        }
        if (text % 3 == 1) command.clip = ClipRect{PixelPlacement(x + 2.1, y - 1.3), size * 0.9, size * 1.4, 4.0};
        path.moving = text % 2 == 1;  // filled in place, or painted once and copied
        command.shape = path;
        break;
      }
      case KINDS:
        break;
    }
    return command;
  }
};

// A hidden actor is left out of the list instead of being drawn transparent, so hiding or showing
// one makes the list shorter or longer, and the painter has to pair up what remains.
std::vector<DrawCommand> Commands(const std::vector<Actor>& actors, const SolidSprite& floor, const SpriteRef& blob) {
  std::vector<DrawCommand> commands;
  // Covers 140 by 104 pixels of the frame, leaving bare background 10 wide at the sides and 8 high
  // at top and bottom. Its z of 100 stays clear of the actors' 0 to 2, however they are reordered.
  DrawCommand back = SpriteAt(floor.sprite, W * 0.5, H * 0.5, W - 20.0, H - 16.0, Color(0.8F, 0.9F, 0.7F));
  back.key.z = 100;
  commands.push_back(back);
  for (const Actor& actor : actors) {
    if (actor.shown) commands.push_back(actor.Command(blob));
  }
  return commands;
}

TEST(PainterDamage, ChangedFramesMatchWholeRepaintsForEveryKindOfCommand) {
  const SolidSprite floor(Color(0.9F, 0.8F, 0.6F));
  const SpriteRef blob = Blob();
  // A fixed seed gives the same sequence on each run, so the frame number in a failure can be
  // reached again.
  std::mt19937 random(7);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };

  std::vector<Actor> actors;
  for (int i = 0; i < 16; ++i) {
    Actor actor;
    // Sixteen actors over eight kinds make two of each, and the two of a kind start at different
    // z, as their indices lie 8 apart.
    actor.kind = static_cast<Actor::Kind>(i % Actor::KINDS);
    actor.x = uniform(0, W);
    actor.y = uniform(0, H);
    actor.angle = uniform(0, 6);
    actor.z = static_cast<float>(i % 3);
    actor.color = Color(static_cast<float>(uniform(0.3, 1)), static_cast<float>(uniform(0.3, 1)), 1.0F, 1.0F);
    actors.push_back(actor);
  }

  Painter changes, whole;
  FrameSurface kept(W, H), fresh(W, H);
  int quiet = 0, small = 0;
  for (int frame = 0; frame < 240; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const bool still = frame % 5 == 4;
    // A still frame wins over a busy one: frame 44 is both, and nothing is touched in it.
    const int touched = frame % 11 == 0 ? 6 : 1;  // now and then many at once
    for (int n = 0; n < touched && !still; ++n) {
      Actor& actor = actors[static_cast<std::size_t>(random() % actors.size())];
      switch (random() % 7) {
        case 0: actor.x += uniform(-6, 6); actor.y += uniform(-6, 6); break;  // sub-pixel steps too
        case 1: actor.angle += uniform(-0.4, 0.4); break;
        case 2: actor.color.a = static_cast<float>(uniform(0, 1)); break;  // fading, down to invisible
        case 3: actor.z = static_cast<float>(random() % 3); break;          // reordered
        case 4: actor.shown = !actor.shown; break;                         // gone or back
        case 5: actor.text += 1; actor.size = uniform(14, 28); break;
        default: actor.x = uniform(-20, W + 20); break;                    // partly off the frame
      }
    }
    const std::vector<DrawCommand> commands = Commands(actors, floor, blob);
    const std::span<const PixelRect> damage = changes.PaintChanges(kept, commands, BACKGROUND);
    whole.Paint(fresh, commands, BACKGROUND);
    // Stops at the first mismatch, because the kept surface would carry the wrong pixels into
    // later frames and blame those as well.
    ASSERT_TRUE(SamePixels(kept, fresh)) << damage.size() << " rectangles painted";
    if (frame > 0 && still) {
      EXPECT_TRUE(damage.empty());
      ++quiet;
    }
    if (frame > 0 && touched == 1 && Area(damage) < W * H / 3) ++small;
  }
  // Frames 4, 9 and so on up to 239: one in five of 240. Changing the loop's length or the period
  // changes this number.
  EXPECT_EQ(quiet, 48);
  EXPECT_GT(small, 100) << "one changed command repaints a part of the frame";
}

TEST(PainterDamage, PaintsNothingWhileNothingChangesAndTheWholeAfterAReason) {
  const SolidSprite red(Color(1, 0, 0));
  std::vector<DrawCommand> commands = {SpriteAt(red.sprite, 40, 40, 20, 20)};
  Painter painter;
  FrameSurface frame(W, H);
  ASSERT_EQ(Area(painter.PaintChanges(frame, commands, BACKGROUND)), W * H);

  // A mark the painter did not make stays: an unchanged frame is not painted at all.
  frame.Fill(Color(0, 1, 0));
  EXPECT_TRUE(painter.PaintChanges(frame, commands, BACKGROUND).empty());
  EXPECT_EQ(frame.PixelAt(0, 0).g, 1.0F);

  // A move repaints the old and the new place only.
  commands[0] = SpriteAt(red.sprite, 100, 60, 20, 20);
  const std::span<const PixelRect> moved = painter.PaintChanges(frame, commands, BACKGROUND);
  // The old and new squares cover 800 pixels and a single box round both 3200, so either way of
  // painting them stays under the limit of 4800.
  EXPECT_LT(Area(moved), W * H / 4);
  EXPECT_TRUE(testing::Near(frame.PixelAt(40, 40), BACKGROUND, 0.003F)) << "the old place is background again";
  EXPECT_EQ(frame.PixelAt(100, 60).r, 1.0F);
  EXPECT_EQ(frame.PixelAt(0, 0).g, 1.0F) << "far from both, untouched";

  // The target is a reference to a pointer, so a reason can send the next paint to another surface
  // and not just alter the current one.
  struct Reason {
    const char* name;
    std::function<void(Painter&, FrameSurface*&, Color&)> apply;
  };
  FrameSurface other(W, H);
  const std::vector<Reason> reasons = {
      {"invalidated", [](Painter& p, FrameSurface*&, Color&) { p.Invalidate(); }},
      {"another target", [&other](Painter&, FrameSurface*& target, Color&) { target = &other; }},
      {"another background", [](Painter&, FrameSurface*&, Color& background) { background = Color(0, 0, 0); }},
      {"painted whole since", [&commands](Painter& p, FrameSurface*& target, Color& background) {
         p.Paint(*target, commands, background);
       }},
  };
  for (const Reason& reason : reasons) {
    SCOPED_TRACE(reason.name);
    FrameSurface* target = &frame;
    Color background = BACKGROUND;
    // Brings the painter back to the same frame, list and background first, so that only the
    // reason applied next can account for the whole repaint.
    painter.PaintChanges(frame, commands, BACKGROUND);
    reason.apply(painter, target, background);
    EXPECT_EQ(Area(painter.PaintChanges(*target, commands, background)), W * H);
  }
}

TEST(PainterDamage, MatchingKeepsTheOrderAndFindsWhatWasAddedRemovedOrMoved) {
  const SolidSprite solid;
  std::vector<DrawCommand> pool;
  // The commands differ only in x, so equal indices into the pool mean equal commands, and the
  // checks below can compare the indices.
  for (int i = 0; i < 6; ++i) pool.push_back(SpriteAt(solid.sprite, 10.0 * i, 0, 5, 5));
  struct Case {
    const char* name;
    std::vector<int> before, after;
    std::size_t kept;  // how many commands after have a twin before
  };
  const std::vector<Case> cases = {
      {"same", {0, 1, 2}, {0, 1, 2}, 3},
      {"one added in the middle", {0, 1, 2}, {0, 5, 1, 2}, 3},
      {"one removed", {0, 1, 2, 3}, {0, 2, 3}, 3},
      {"one changed", {0, 1, 2}, {0, 4, 2}, 2},
      {"two swapped: one of them counts as moved", {0, 1, 2, 3}, {0, 2, 1, 3}, 3},
      {"all new", {0, 1}, {2, 3, 4}, 0},
      {"from nothing", {}, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const DrawCommand*> before, after;
    for (int i : c.before) before.push_back(&pool[static_cast<std::size_t>(i)]);
    for (int i : c.after) after.push_back(&pool[static_cast<std::size_t>(i)]);
    std::vector<std::size_t> twins;
    // Each entry of twins belongs to a command after and holds the index of its equal before, or
    // NONE. For the swapped case 0, 2, 1, 3 only three can pair up in rising order.
    ASSERT_TRUE(MatchInOrder(before, after, 16, twins));
    ASSERT_EQ(twins.size(), after.size());
    std::size_t kept = 0, last = NONE;
    for (std::size_t i = 0; i < twins.size(); ++i) {
      if (twins[i] == NONE) continue;
      ++kept;
      EXPECT_EQ(c.before[twins[i]], c.after[i]) << "a twin draws the same";
      EXPECT_TRUE(last == NONE || twins[i] > last) << "twins keep their order";
      last = twins[i];
    }
    EXPECT_EQ(kept, c.kept);
  }
  // Twenty commands against twenty with none in common exceed the limit of 16, and the caller is
  // told so by false.
  std::vector<const DrawCommand*> many(20, &pool[0]), others(20, &pool[1]);
  std::vector<std::size_t> twins;
  EXPECT_FALSE(MatchInOrder(many, others, 16, twins)) << "too far apart to be worth matching";
}

TEST(PainterDamage, RectanglesMergeWhenOneCostsLessThanTwoAndStayDisjoint) {
  struct Case {
    const char* name;
    std::vector<PixelRect> added;
    std::vector<PixelRect> merged;
  };
  // Merging may cost some extra pixels: the close neighbours cover 19800 apart and 20000 as one
  // box, and become one. The far pair would grow from 20000 to 250000 and stays two.
  const std::vector<Case> cases = {
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      {"far apart", {{0, 0, 100, 100}, {400, 400, 500, 500}}, {{0, 0, 100, 100}, {400, 400, 500, 500}}},
      {"close neighbours", {{0, 0, 100, 100}, {102, 0, 200, 100}}, {{0, 0, 200, 100}}},
      {"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
      {"empty", {{5, 5, 5, 9}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageRegion region;
    for (const PixelRect& rect : c.added) region.Add(rect);
    region.Merge();
    EXPECT_EQ(std::vector<PixelRect>(region.Rects().begin(), region.Rects().end()), c.merged);
  }

  DamageRegion scattered;
  for (int i = 0; i < 40; ++i) scattered.Add({i * 300, (i % 7) * 300, i * 300 + 10, (i % 7) * 300 + 10});
  scattered.Merge();
  EXPECT_LE(scattered.Rects().size(), DamageRegion::MAX_RECTS);
  // Boxes that grow by merging can run into others, so each pair is checked. Area adds the
  // rectangles up and would count shared pixels twice.
  for (std::size_t a = 0; a < scattered.Rects().size(); ++a) {
    for (std::size_t b = a + 1; b < scattered.Rects().size(); ++b) EXPECT_FALSE(scattered.Rects()[a].Intersects(scattered.Rects()[b]));
  }

  DamageRegion region;
  region.Add({0, 0, 10, 10});
  // The rectangle grows to the box round itself and the drawing, here from 10 to 50 on each side.
  EXPECT_TRUE(region.Enclose({5, 5, 50, 50})) << "a drawing met by a rectangle is painted whole";
  EXPECT_EQ(region.Rects()[0], (PixelRect{0, 0, 50, 50}));
  EXPECT_FALSE(region.Enclose({200, 200, 300, 300})) << "one no rectangle meets is not painted";
}

}  // namespace
}  // namespace vials
