// Particles and confetti, drawn white so that the particle colour tints them.

#include <cmath>

#include "art/art.h"
#include "art/art_paint.h"

namespace vials::art {

namespace {

// The falloff is bright out to 0.3 of the radius and reaches zero at the rim, so the sprite has no
// visible edge when scaled.
void DrawParticle(cairo_t* cr, double w, double h, const Color&) {
  const double r = std::min(w, h) * 0.5;
  const Pattern glow(cairo_pattern_create_radial(w * 0.5, h * 0.5, 0, w * 0.5, h * 0.5, r));
  AddStop(glow, 0.0, Color::White(), 1.0);
  AddStop(glow, 0.3, Color::White(), 0.9);
  AddStop(glow, 0.6, Color::White(), 0.45);
  AddStop(glow, 0.85, Color::White(), 0.12);
  AddStop(glow, 1.0, Color::White(), 0.0);
  cairo_arc(cr, w * 0.5, h * 0.5, r, 0, 2 * PI);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
}

void DrawSparkle(cairo_t* cr, double w, double h, const Color&) {
  const double cx = w * 0.5;
  const double cy = h * 0.5;
  const double r = std::min(w, h) * 0.5;
  // Four concave points around a bright core.
  cairo_move_to(cr, cx, cy - r);
  // Both control points of each curve share one spot close to the centre, 0.08r away on each axis.
  // This pulls the side inwards and leaves four thin points.
  cairo_curve_to(cr, cx + r * 0.08, cy - r * 0.08, cx + r * 0.08, cy - r * 0.08, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.08, cy + r * 0.08, cx + r * 0.08, cy + r * 0.08, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.08, cy + r * 0.08, cx - r * 0.08, cy + r * 0.08, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.08, cy - r * 0.08, cx - r * 0.08, cy - r * 0.08, cx, cy - r);
  cairo_close_path(cr);
  SetColor(cr, Color::White(), 0.95);
  cairo_fill(cr);
  // The core fades to nothing at 0.45r and covers the middle, where the thin star alone would look
  // flat.
  const Pattern core(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.45));
  AddStop(core, 0.0, Color::White(), 0.9);
  AddStop(core, 1.0, Color::White(), 0.0);
  cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * PI);
  cairo_set_source(cr, core);
  cairo_fill(cr);
}

void DrawConfetti(cairo_t* cr, double w, double h, const Color&) {
  // The margin keeps the rounded edge off the sprite's border: at 40 by 22 it is 1.32 pixels,
  // leaving a strip of 37.36 by 19.36.
  const double m = std::min(w, h) * 0.06;
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, std::min(w, h) * 0.1);
  // A strip of paper curled along its length: light on one side, shade on the other.
  const Pattern paper(cairo_pattern_create_linear(0, 0, 0, h));
  AddStop(paper, 0.0, Color::White());
  AddStop(paper, 0.45, Hex(0xF4F4F4));
  AddStop(paper, 1.0, Hex(0xB8B8B8));
  cairo_set_source(cr, paper);
  cairo_fill(cr);
  // A slanted crease from top to bottom; its width never drops below one pixel, so it survives
  // small sizes.
  cairo_move_to(cr, w * 0.55, m);
  cairo_line_to(cr, w * 0.45, h - m);
  cairo_set_line_width(cr, std::max(1.0, w * 0.03));
  SetColor(cr, Hex(0x9A9A9A), 0.5);
  cairo_stroke(cr);
}

}  // namespace

void RegisterEffectArt(SpriteLibrary& library) {
  library.Add(Sprite::Vector(PARTICLE, 64, 64, DrawParticle));
  library.Add(Sprite::Vector(SPARKLE, 64, 64, DrawSparkle));
  // Wider than tall, unlike the two square sprites above, so a caller has to keep this ratio to
  // avoid a stretched strip.
  library.Add(Sprite::Vector(CONFETTI, 40, 22, DrawConfetti));
}

}  // namespace vials::art
