// The glass, its inside, the ball and the liquid layer.

#include <cmath>

#include "art/art.h"
#include "art/art_paint.h"

namespace vials::art {

namespace {

struct GlassShape {
  double left, right, top, bottom, radius, stroke;
};

GlassShape Shape(double w, double h) {
  GlassShape s{};
  s.stroke = std::max(1.5, w * 0.032);
  const double inset = w * (1.0 - GLASS_INNER_WIDTH) * 0.5;
  s.left = inset;
  s.right = w - inset;
  s.top = w * GLASS_RIM_HEIGHT * 0.5;
  s.bottom = h - s.stroke;
  s.radius = std::min((s.right - s.left) * 0.5, (s.bottom - s.top) * 0.5);
  return s;
}

// The open-topped U of the glass body.
void BodyPath(cairo_t* cr, const GlassShape& s) {
  cairo_new_path(cr);
  cairo_move_to(cr, s.left, s.top);
  cairo_line_to(cr, s.left, s.bottom - s.radius);
  cairo_arc_negative(cr, s.left + s.radius, s.bottom - s.radius, s.radius, PI, 0);
  cairo_line_to(cr, s.right, s.top);
}

void DrawGlassBack(cairo_t* cr, double w, double h, const Color&) {
  const GlassShape s = Shape(w, h);
  BodyPath(cr, s);
  cairo_close_path(cr);
  // Darker at the walls: the inside of a cylinder seen through its front.
  const Pattern inside(cairo_pattern_create_linear(s.left, 0, s.right, 0));
  AddStop(inside, 0.0, Hex(0x0B1230), 0.34);
  AddStop(inside, 0.25, Hex(0x0B1230), 0.18);
  AddStop(inside, 0.6, Hex(0x0B1230), 0.14);
  AddStop(inside, 1.0, Hex(0x0B1230), 0.30);
  cairo_set_source(cr, inside);
  cairo_fill(cr);
}

void DrawGlass(cairo_t* cr, double w, double h, const Color&) {
  const GlassShape s = Shape(w, h);
  const double bodyWidth = s.right - s.left;

  // Glass body: a faint sheen strongest at the walls.
  BodyPath(cr, s);
  cairo_close_path(cr);
  const Pattern sheen(cairo_pattern_create_linear(s.left, 0, s.right, 0));
  AddStop(sheen, 0.0, Color::White(), 0.30);
  AddStop(sheen, 0.12, Color::White(), 0.10);
  AddStop(sheen, 0.5, Color::White(), 0.03);
  AddStop(sheen, 0.85, Color::White(), 0.08);
  AddStop(sheen, 1.0, Color::White(), 0.26);
  cairo_set_source(cr, sheen);
  cairo_fill(cr);

  // Outline: a dark halo keeps the glass visible on pale backgrounds, the white line on dark.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  BodyPath(cr, s);
  cairo_set_line_width(cr, s.stroke * 2.2);
  SetColor(cr, Hex(0x1A2340), 0.16);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, s.stroke);
  const Pattern edge(cairo_pattern_create_linear(0, s.top, 0, s.bottom));
  AddStop(edge, 0.0, Color::White(), 0.85);
  AddStop(edge, 0.6, Color::White(), 0.65);
  AddStop(edge, 1.0, Color::White(), 0.9);
  cairo_set_source(cr, edge);
  cairo_stroke(cr);

  // Long soft highlight down the left wall, fading at both ends.
  const double hx = s.left + bodyWidth * 0.13;
  const double hw = bodyWidth * 0.10;
  const double hy0 = s.top + w * GLASS_RIM_HEIGHT * 0.9;
  const double hy1 = s.bottom - s.radius * 0.85;
  if (hy1 > hy0) {
    RoundedRect(cr, hx, hy0, hw, hy1 - hy0, hw * 0.5);
    const Pattern streak(cairo_pattern_create_linear(0, hy0, 0, hy1));
    AddStop(streak, 0.0, Color::White(), 0.0);
    AddStop(streak, 0.08, Color::White(), 0.55);
    AddStop(streak, 0.6, Color::White(), 0.35);
    AddStop(streak, 1.0, Color::White(), 0.0);
    cairo_set_source(cr, streak);
    cairo_fill(cr);
    // A thin second glint on the right wall.
    const double gx = s.right - bodyWidth * 0.15;
    const double gw = bodyWidth * 0.04;
    const double gy1 = hy0 + (hy1 - hy0) * 0.55;
    RoundedRect(cr, gx, hy0 + (hy1 - hy0) * 0.05, gw, gy1 - hy0, gw * 0.5);
    const Pattern glint(cairo_pattern_create_linear(0, hy0, 0, gy1));
    AddStop(glint, 0.0, Color::White(), 0.0);
    AddStop(glint, 0.2, Color::White(), 0.35);
    AddStop(glint, 1.0, Color::White(), 0.0);
    cairo_set_source(cr, glint);
    cairo_fill(cr);
  }

  // Reflection inside the round bottom.
  cairo_new_path(cr);
  cairo_arc(cr, s.left + s.radius, s.bottom - s.radius, s.radius - s.stroke * 2.2, PI * 0.62, PI * 0.88);
  cairo_set_line_width(cr, s.stroke * 0.9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Color::White(), 0.45);
  cairo_stroke(cr);

  // The rim: a lip wider than the body, lit from above.
  const double rimH = w * GLASS_RIM_HEIGHT;
  const double rimX = w * 0.035;
  const double rimY = s.stroke * 0.5;
  RoundedRect(cr, rimX, rimY, w - 2 * rimX, rimH, rimH * 0.5);
  const Pattern lip(cairo_pattern_create_linear(0, rimY, 0, rimY + rimH));
  AddStop(lip, 0.0, Color::White(), 0.95);
  AddStop(lip, 0.5, Color::White(), 0.55);
  AddStop(lip, 1.0, Color::White(), 0.75);
  cairo_set_source(cr, lip);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, s.stroke * 0.6));
  SetColor(cr, Hex(0x1A2340), 0.18);
  cairo_stroke(cr);
}

void DrawBall(cairo_t* cr, double w, double h, const Color& tint) {
  const Color c = tint.WithAlpha(1.0F);
  const double r = std::min(w, h) * 0.5 * 0.96;
  const double cx = w * 0.5;
  const double cy = h * 0.5;

  // Body: lit from the upper left, the far side falling into shade.
  const Pattern body(cairo_pattern_create_radial(cx - r * 0.38, cy - r * 0.42, r * 0.05, cx, cy, r * 1.02));
  AddStop(body, 0.0, Lighter(c, 0.55));
  AddStop(body, 0.35, Lighter(c, 0.12));
  AddStop(body, 0.7, c);
  AddStop(body, 0.92, Darker(c, 0.35));
  AddStop(body, 1.0, Darker(c, 0.5));
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);

  // Light bounced back from below.
  cairo_save(cr);
  cairo_clip(cr);
  const Pattern bounce(cairo_pattern_create_radial(cx + r * 0.15, cy + r * 1.05, r * 0.1, cx + r * 0.15,
                                                        cy + r * 1.05, r * 0.75));
  AddStop(bounce, 0.0, Lighter(c, 0.45), 0.55);
  AddStop(bounce, 1.0, Lighter(c, 0.45), 0.0);
  cairo_set_source(cr, bounce);
  cairo_paint(cr);
  cairo_restore(cr);

  // A thin dark rim gives the edge definition against any background.
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * PI);
  cairo_set_line_width(cr, std::max(1.0, r * 0.035));
  SetColor(cr, Darker(c, 0.6), 0.45);
  cairo_stroke(cr);

  // Specular spot: a soft oval with a sharp core.
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.36, cy - r * 0.42);
  cairo_rotate(cr, -PI / 5);
  cairo_scale(cr, r * 0.30, r * 0.19);
  const Pattern spot(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
  AddStop(spot, 0.0, Color::White(), 0.95);
  AddStop(spot, 0.45, Color::White(), 0.7);
  AddStop(spot, 1.0, Color::White(), 0.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_set_source(cr, spot);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, cx - r * 0.40, cy - r * 0.46, r * 0.075, 0, 2 * PI);
  SetColor(cr, Color::White(), 0.95);
  cairo_fill(cr);
}

void DrawLiquid(cairo_t* cr, double w, double h, const Color& tint) {
  // Shading across the width only, so stacked layers of one colour join without a seam.
  const Pattern body(cairo_pattern_create_linear(0, 0, w, 0));
  for (const GradientStop& stop : LiquidShading(tint)) AddStop(body, stop.offset, stop.color);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, body);
  cairo_fill(cr);
}

}  // namespace

std::vector<GradientStop> LiquidShading(const Color& tint) {
  const Color c = tint.WithAlpha(1.0F);
  return {{0.0, Darker(c, 0.32)},  {0.1, Darker(c, 0.08)}, {0.28, Lighter(c, 0.28)}, {0.42, Lighter(c, 0.1)},
          {0.75, c},               {0.92, Darker(c, 0.18)}, {1.0, Darker(c, 0.36)}};
}

void RegisterTubeArt(SpriteLibrary& library) {
  library.Add(Sprite::Vector(GLASS, GLASS_NATURAL_WIDTH, GLASS_NATURAL_HEIGHT, DrawGlass));
  library.Add(Sprite::Vector(GLASS_BACK, GLASS_NATURAL_WIDTH, GLASS_NATURAL_HEIGHT, DrawGlassBack));
  library.Add(Sprite::Vector(BALL, 128, 128, DrawBall, SpriteTint::Drawn));
  library.Add(Sprite::Vector(LIQUID, 128, 64, DrawLiquid, SpriteTint::Drawn));
}

}  // namespace vials::art
