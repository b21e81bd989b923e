// The theme backgrounds: a vertical gradient each, with a quiet decoration that stays behind
// the tubes. Decorations are placed from a fixed seed, never from the game's random source, so
// drawing a background draws no number from it.

#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/art_paint.h"
#include "platform/base/random.h"

namespace vials::art {

namespace {

// Offsets run from 0 at the top to 1 at the bottom. The rectangle covers the whole canvas, so the
// draw functions call this first: anything painted earlier would be hidden.
void VerticalGradient(cairo_t* cr, double w, double h, std::initializer_list<std::pair<double, Color>> stops) {
  const Pattern sky(cairo_pattern_create_linear(0, 0, 0, h));
  for (const auto& [offset, color] : stops) AddStop(sky, offset, color);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
}

// Darkens the corners a little, drawing the eye to the middle where the tubes stand.
void Vignette(cairo_t* cr, double w, double h, double strength) {
  // On 1080 by 1920, r is about 1366 and the shade starts at 0.45 of it, about 615. That is more
  // than the half width of 540, so the sides near the middle stay unshaded. The bottom corners lie
  // about 1135 from the centre, some 69% of the way through the fade.
  const double r = std::hypot(w, h) * 0.62;
  const Pattern shade(cairo_pattern_create_radial(w * 0.5, h * 0.48, r * 0.45, w * 0.5, h * 0.48, r));
  AddStop(shade, 0.0, Color::Black(), 0.0);
  AddStop(shade, 1.0, Color::Black(), strength);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
}

// The last stop is fully transparent at radius r, so the disc shows no edge.
void Glow(cairo_t* cr, double x, double y, double r, const Color& color, double alpha) {
  const Pattern glow(cairo_pattern_create_radial(x, y, 0, x, y, r));
  AddStop(glow, 0.0, color, alpha);
  AddStop(glow, 0.5, color, alpha * 0.45);
  AddStop(glow, 1.0, color, 0.0);
  cairo_arc(cr, x, y, r, 0, 2 * PI);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
}

// Soft out-of-focus discs of light.
void Bokeh(cairo_t* cr, double w, double h, std::uint64_t seed, int count, const Color& color, double alpha) {
  // A new stream per call puts the discs in the same places at every repaint. Each disc draws x,
  // y, radius, then alpha; an added or reordered draw changes the whole picture.
  RandomStream random(seed);
  const double u = std::min(w, h);
  for (int i = 0; i < count; ++i) {
    const double x = random.Value() * w;
    const double y = random.Value() * h;
    const double r = u * random.Range(0.04F, 0.16F);
    const double a = alpha * random.Range(0.4F, 1.0F);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    SetColor(cr, color, a);
    // Keeps the circle so that it also gets a brighter rim. The stroke then clears the path, so
    // the next arc starts without a line from this disc.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    SetColor(cr, color, a * 1.4);
    cairo_stroke(cr);
  }
}

// A band of rolling hills along the bottom: a smooth curve through seeded heights.
void Hills(cairo_t* cr, double w, double h, std::uint64_t seed, double baseline, double amplitude,
           const Color& color, double alpha) {
  RandomStream random(seed);
  const int points = 5;
  std::vector<double> heights;
  // Heights are fractions of h from the top, so the amplitude is subtracted to raise a crest:
  // baseline 0.90 and amplitude 0.05 reach up to 0.85 for a random value of 1. Five spans need six
  // heights, hence the inclusive bound.
  for (int i = 0; i <= points; ++i) heights.push_back(baseline - amplitude * random.Value());
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, heights[0] * h);
  for (int i = 0; i < points; ++i) {
    const double x0 = w * i / points;
    const double x1 = w * (i + 1) / points;
    const double xm = (x0 + x1) * 0.5;
    // Each control point sits at the span's middle x, level with its own end, so the curve is
    // horizontal at every joint and neighbouring spans meet without a kink.
    cairo_curve_to(cr, xm, heights[i] * h, xm, heights[i + 1] * h, x1, heights[i + 1] * h);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  SetColor(cr, color, alpha);
  cairo_fill(cr);
}

// Fills everything below a sine line. y and amplitude are fractions of h, phase is in radians, and
// one and a half waves fit the width. With y 0.90, amplitude 0.012 and h 1920 the line swings
// about 23 pixels round 1728.
void Waves(cairo_t* cr, double w, double h, double y, double amplitude, double phase, const Color& color,
           double alpha) {
  cairo_move_to(cr, 0, h);
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const double x = w * i / steps;
    const double wy = y * h + amplitude * h * std::sin(phase + 2 * PI * 1.5 * i / steps);
    cairo_line_to(cr, x, wy);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  SetColor(cr, color, alpha);
  cairo_fill(cr);
}

void DrawDawn(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0xFFE0B5)}, {0.45, Hex(0xFFB3A7)}, {1.0, Hex(0xE27BA8)}});
  Glow(cr, w * 0.78, h * 0.12, std::min(w, h) * 0.55, Hex(0xFFF6D8), 0.55);
  Bokeh(cr, w, h, 11, 18, Color::White(), 0.10);
  Hills(cr, w, h, 12, 0.90, 0.05, Hex(0xB85C93), 0.22);
  Vignette(cr, w, h, 0.14);
}

void DrawOcean(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0x5ED9C8)}, {0.5, Hex(0x2E8FB8)}, {1.0, Hex(0x1B4B82)}});
  // Light from the surface.
  for (int i = 0; i < 5; ++i) {
    // Shafts start at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width, widen from 0.08w to 0.14w and lean
    // to the right. Each fades out exactly at its lower edge, so no line shows there.
    const double x = w * (0.1 + 0.2 * i);
    cairo_move_to(cr, x - w * 0.04, 0);
    cairo_line_to(cr, x + w * 0.04, 0);
    cairo_line_to(cr, x + w * 0.16, h * 0.7);
    cairo_line_to(cr, x + w * 0.02, h * 0.7);
    cairo_close_path(cr);
    const Pattern ray(cairo_pattern_create_linear(0, 0, 0, h * 0.7));
    AddStop(ray, 0.0, Color::White(), 0.12);
    AddStop(ray, 1.0, Color::White(), 0.0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
  }
  RandomStream random(21);
  const double u = std::min(w, h);
  for (int i = 0; i < 26; ++i) {
    const double x = random.Value() * w;
    const double y = h * random.Range(0.15F, 1.0F);
    const double r = u * random.Range(0.008F, 0.035F);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_set_line_width(cr, std::max(1.0, r * 0.18));
    SetColor(cr, Color::White(), 0.28);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.22, 0, 2 * PI);
    SetColor(cr, Color::White(), 0.35);
    cairo_fill(cr);
  }
  // The nearer wave is lower, darker and painted second; its different phase keeps the two crests
  // from lining up.
  Waves(cr, w, h, 0.90, 0.012, 0.0, Hex(0x0E3466), 0.35);
  Waves(cr, w, h, 0.94, 0.010, 1.7, Hex(0x0A2850), 0.45);
  Vignette(cr, w, h, 0.18);
}

void DrawMeadow(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0xE6F9C0)}, {0.5, Hex(0xA8DB8F)}, {1.0, Hex(0x4F9A6A)}});
  Glow(cr, w * 0.2, h * 0.1, std::min(w, h) * 0.5, Hex(0xFFFBE0), 0.6);
  // Ridges go from far to near, each lower, darker and more opaque than the last, so the order of
  // these calls makes the depth.
  Hills(cr, w, h, 31, 0.80, 0.06, Hex(0x6FB27A), 0.35);
  Hills(cr, w, h, 32, 0.88, 0.05, Hex(0x3F8A5C), 0.4);
  Hills(cr, w, h, 33, 0.95, 0.03, Hex(0x2F6E48), 0.45);
  // Drifting seeds of light.
  Bokeh(cr, w, h * 0.75, 34, 12, Hex(0xFFFFF0), 0.10);
  Vignette(cr, w, h, 0.12);
}

void DrawNight(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0x0F1535)}, {0.55, Hex(0x2B2466)}, {1.0, Hex(0x4A2B6E)}});
  const double u = std::min(w, h);
  Glow(cr, w * 0.8, h * 0.11, u * 0.42, Hex(0xC9D6FF), 0.28);
  // The crescent: the moon's disc less a disc shifted towards the upper right.
  cairo_save(cr);
  cairo_arc(cr, w * 0.8, h * 0.11, u * 0.065, 0, 2 * PI);
  // The clip keeps the drawing inside the moon, and the path stays for the fill. Under the
  // even-odd rule the area shared by both discs counts twice and is left empty; the part of the
  // second disc outside the moon is cut by the clip.
  cairo_clip_preserve(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, w * 0.8 + u * 0.032, h * 0.11 - u * 0.018, u * 0.058, 0, 2 * PI);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, Hex(0xF4F1FF), 0.92);
  cairo_fill(cr);
  // Drops the clip and the fill rule; without this the stars and hills would show only inside the
  // moon's disc.
  cairo_restore(cr);
  RandomStream random(41);
  for (int i = 0; i < 140; ++i) {
    const double x = random.Value() * w;
    const double y = random.Value() * h * 0.85;
    const double r = u * random.Range(0.0015F, 0.005F);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    SetColor(cr, Color::White(), random.Range(0.25F, 0.85F));
    cairo_fill(cr);
  }
  for (int i = 0; i < 6; ++i) Glow(cr, random.Value() * w, random.Value() * h * 0.8, u * 0.03, Color::White(), 0.5);
  Hills(cr, w, h, 42, 0.93, 0.04, Hex(0x140F33), 0.7);
  Vignette(cr, w, h, 0.2);
}

void DrawCandy(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0xFFD1EC)}, {0.5, Hex(0xE8C1F2)}, {1.0, Hex(0xA9B8F5)}});
  // Faint diagonal ribbons.
  cairo_save(cr);
  cairo_rotate(cr, -PI / 7);
  const double band = std::min(w, h) * 0.09;
  // The rotation turns about the top left corner, so the ribbons start at -h, end past w + h and
  // are 3h long to still reach every corner. One band in three is painted: at 1080 wide, 97.2
  // pixels of ribbon in every 291.6.
  for (double x = -h; x < w + h; x += band * 3.0) {
    cairo_rectangle(cr, x, -h, band, 3 * h);
  }
  SetColor(cr, Color::White(), 0.08);
  cairo_fill(cr);
  cairo_restore(cr);
  // Polka dots.
  RandomStream random(51);
  const double u = std::min(w, h);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, random.Value() * w, random.Value() * h, u * random.Range(0.006F, 0.018F), 0, 2 * PI);
    SetColor(cr, Color::White(), random.Range(0.25F, 0.5F));
    cairo_fill(cr);
  }
  Vignette(cr, w, h, 0.08);
}

void DrawSunset(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h,
                   {{0.0, Hex(0x3A2C6B)}, {0.35, Hex(0xB8487A)}, {0.62, Hex(0xF08A5D)}, {1.0, Hex(0xFFC86B)}});
  const double u = std::min(w, h);
  Glow(cr, w * 0.5, h * 0.74, u * 0.6, Hex(0xFFE9A8), 0.5);
  // At 1080 by 1920 the sun spans about 1248 to 1594, and the first dunes crest between 1440 and
  // 1536, so they must come after it to hide its foot.
  cairo_arc(cr, w * 0.5, h * 0.74, u * 0.16, 0, 2 * PI);
  SetColor(cr, Hex(0xFFF0C2), 0.55);
  cairo_fill(cr);
  // Dunes in front of the sun.
  Hills(cr, w, h, 61, 0.80, 0.05, Hex(0xC9614F), 0.8);
  Hills(cr, w, h, 62, 0.88, 0.05, Hex(0x9C4250), 0.6);
  Hills(cr, w, h, 63, 0.95, 0.03, Hex(0x6E2C4D), 0.65);
  Bokeh(cr, w, h * 0.5, 64, 8, Hex(0xFFE0F0), 0.06);
  Vignette(cr, w, h, 0.15);
}

void DrawLavender(cairo_t* cr, double w, double h, const Color&) {
  VerticalGradient(cr, w, h, {{0.0, Hex(0xE8D9FF)}, {0.5, Hex(0xB9B5F5)}, {1.0, Hex(0x7F9CE8)}});
  // Floating rings.
  RandomStream random(71);
  const double u = std::min(w, h);
  for (int i = 0; i < 14; ++i) {
    const double r = u * random.Range(0.03F, 0.12F);
    cairo_arc(cr, random.Value() * w, random.Value() * h, r, 0, 2 * PI);
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    SetColor(cr, Color::White(), random.Range(0.12F, 0.25F));
    cairo_stroke(cr);
  }
  Glow(cr, w * 0.5, h * 0.05, u * 0.7, Color::White(), 0.35);
  Vignette(cr, w, h, 0.1);
}

struct Background {
  const char* name;
  Sprite::DrawFunction draw;
};

// Both the name list and the registration read this table, so a new row reaches both. It is built
// on first use, which avoids any dependence on the order of static initialisation.
const std::vector<Background>& Backgrounds() {
  static const std::vector<Background> backgrounds = {
      {"background_dawn", DrawDawn},     {"background_ocean", DrawOcean}, {"background_meadow", DrawMeadow},
      {"background_night", DrawNight},   {"background_candy", DrawCandy}, {"background_sunset", DrawSunset},
      {"background_lavender", DrawLavender},
  };
  return backgrounds;
}

}  // namespace

const std::vector<std::string>& BackgroundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const Background& background : Backgrounds()) result.emplace_back(background.name);
    return result;
  }();
  return names;
}

// PreviewOptions has background_ocean as its default string, so a renamed row has to be followed
// there.
void RegisterBackgroundArt(SpriteLibrary& library) {
  for (const Background& background : Backgrounds()) {
    library.Add(Sprite::Vector(background.name, 1080, 1920, background.draw));
  }
}

}  // namespace vials::art
