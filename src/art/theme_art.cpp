// The themes' own pictures: a dialog panel per theme (each a pale face, so dark text reads on
// every one), the decorative pictures shown over some backgrounds, and the dialogs' small
// pieces (the on/off switch, the close cross, the congratulations star).
//
// Decorations keep to the screen's edges and corners: the tubes stand in the middle.

#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/art_paint.h"
#include "platform/base/random.h"

namespace vials::art {

namespace {

// [SECTION] panels

struct PanelColors {
  Color top;     // face at the top
  Color bottom;  // face at the bottom
  Color rim;     // outline
  Color band;    // the coloured header band behind the title
};

// Paints from back to front: shadow, face, rim, header band, bevel. At 900 by 1000 the margin is
// 31.5; the panel starts 18.9 from the top and ends 44.1 above the bottom, because the shadow
// falls downwards and needs more room there.
void DrawPanelWith(cairo_t* cr, double w, double h, const PanelColors& colors) {
  const double margin = std::min(w, h) * 0.035;  // room for the shadow
  const double r = std::min(w, h) * 0.085;
  const double x = margin;
  const double y = margin * 0.6;
  const double pw = w - 2 * margin;
  const double ph = h - 2 * margin;

  RoundedRect(cr, x, y + margin * 0.45, pw, ph, r);
  SoftShadow(cr, margin * 0.7, Hex(0x141428), 0.4);
  // SoftShadow leaves its path in place, as DrawSymbol relies on, so the shadow's lowered outline
  // is dropped before the face's outline is added.
  cairo_new_path(cr);

  RoundedRect(cr, x, y, pw, ph, r);
  const Pattern face(cairo_pattern_create_linear(0, y, 0, y + ph));
  AddStop(face, 0.0, colors.top);
  AddStop(face, 1.0, colors.bottom);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(3.0, margin * 0.3));
  SetColor(cr, colors.rim);
  cairo_stroke(cr);

  // The header band: the panel's top, under the title, clipped to the rounded face.
  cairo_save(cr);
  // The rim's stroke used up the outline, so it is built again for the clip, which keeps the
  // square-cornered band inside the rounded corners.
  RoundedRect(cr, x, y, pw, ph, r);
  cairo_clip(cr);
  // The smaller limit wins, so a tall, narrow panel does not get an oversized band. At 900 by 1000
  // the limits are 149.9 and 167.4, and the band is 149.9 high.
  const double bandHeight = std::min(ph * 0.16, pw * 0.2);
  cairo_rectangle(cr, x, y, pw, bandHeight + 2.0);  // overlaps the scallops: no seam between them
  // The gradient ends in the plain band colour, the same one that fills the scallops, so the two
  // pieces match where they meet.
  const Pattern band(cairo_pattern_create_linear(0, y, 0, y + bandHeight));
  AddStop(band, 0.0, Lighter(colors.band, 0.15));
  AddStop(band, 1.0, colors.band);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  // a scalloped lower edge of the band
  const int scallops = 9;
  const double sw = pw / scallops;
  for (int i = 0; i < scallops; ++i) {
    // With y pointing down, the angles from 0 to PI trace the lower half of the circle. The line
    // cairo adds from one closed half-disc to the next arc runs along the band's edge and adds no
    // area.
    cairo_arc(cr, x + sw * (i + 0.5), y + bandHeight, sw * 0.5, 0, PI);
    cairo_close_path(cr);
  }
  SetColor(cr, colors.band);
  cairo_fill(cr);
  cairo_restore(cr);

  // Bevel: a thin light line inside the rim.
  const double inset = std::max(4.0, margin * 0.5);
  // The corner radius shrinks by the inset so that the line stays parallel to the rim round the
  // corners. The inset is at least 4, so the radius stays positive while the shorter side is above
  // about 47 pixels.
  RoundedRect(cr, x + inset, y + inset, pw - 2 * inset, ph - 2 * inset, r - inset);
  cairo_set_line_width(cr, std::max(1.5, margin * 0.12));
  SetColor(cr, Color::White(), 0.55);
  cairo_stroke(cr);
}

struct PanelStyle {
  const char* name;
  PanelColors colors;
};

// The colours are filled in by position: top, bottom, rim, band. Reordering the fields of
// PanelColors would swap them without an error. The row order is also the order of PanelNames.
const std::vector<PanelStyle>& PanelStyles() {
  static const std::vector<PanelStyle> styles = {
      {PANEL_DAWN, {Hex(0xFFFBF7), Hex(0xFBE7EC), Hex(0xE7A3BC), Hex(0xF49AB4)}},
      {PANEL_SEA, {Hex(0xF6FFFE), Hex(0xDDF3F6), Hex(0x7CC3D3), Hex(0x4FAEC9)}},
      {PANEL_LEAF, {Hex(0xFBFFF5), Hex(0xE6F4DA), Hex(0x97C98A), Hex(0x73B769)}},
      {PANEL_NIGHT, {Hex(0xF7F6FF), Hex(0xE2E1F6), Hex(0x8A86C8), Hex(0x5D58A8)}},
      {PANEL_CANDY, {Hex(0xFFF9FD), Hex(0xFBE3F3), Hex(0xE59AD0), Hex(0xF07FC2)}},
      {PANEL_SUNSET, {Hex(0xFFFBF2), Hex(0xFCEBD6), Hex(0xE7A877), Hex(0xF08A5D)}},
      {PANEL_LAVENDER, {Hex(0xFBF9FF), Hex(0xEAE4FA), Hex(0xAE9FE0), Hex(0x9887DB)}},
  };
  return styles;
}

// [SECTION] decorations

// Bubbles rising along both sides.
void DrawBubbles(cairo_t* cr, double w, double h, const Color&) {
  RandomStream random(101);
  const double u = std::min(w, h);
  for (int i = 0; i < 34; ++i) {
    // Even bubbles go left and odd ones right, 17 a side. Centres stay within 0.16 of the width
    // from their edge, about 173 pixels at 1080, which leaves the middle free.
    const bool left = i % 2 == 0;
    const double edge = random.Value() * 0.16;
    const double x = (left ? edge : 1.0 - edge) * w;
    const double y = h * random.Range(0.05F, 0.98F);
    const double r = u * random.Range(0.012F, 0.04F);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    SetColor(cr, Color::White(), 0.10);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.5, r * 0.14));
    SetColor(cr, Color::White(), 0.55);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.38, y - r * 0.38, r * 0.22, 0, 2 * PI);
    SetColor(cr, Color::White(), 0.7);
    cairo_fill(cr);
  }
}

// One leaf: a pointed ellipse with a midrib, pointing along +x from the origin.
void Leaf(cairo_t* cr, double length, const Color& color) {
  // This is how far the control points stand off the axis, not the leaf's breadth: the curve
  // itself reaches about 0.68 of it on each side.
  const double width = length * 0.42;
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
  cairo_curve_to(cr, length * 0.75, width * 0.8, length * 0.3, width, 0, 0);
  cairo_close_path(cr);
  const Pattern face(cairo_pattern_create_linear(0, -width, 0, width));
  // The light runs across the leaf in its own frame, so the bright side turns with the caller's
  // rotation.
  AddStop(face, 0.0, Lighter(color, 0.25));
  AddStop(face, 1.0, Darker(color, 0.15));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_move_to(cr, length * 0.05, 0);
  cairo_curve_to(cr, length * 0.4, -width * 0.08, length * 0.7, -width * 0.05, length * 0.95, 0);
  cairo_set_line_width(cr, std::max(1.0, length * 0.025));
  SetColor(cr, Darker(color, 0.35), 0.6);
  cairo_stroke(cr);
}

// Sprigs of leaves reaching in from the top corners, and a few at the bottom ones.
void DrawLeaves(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  const Color greens[] = {Hex(0x5BAA5E), Hex(0x7CC46E), Hex(0x3F8F55), Hex(0x9BD17E)};
  struct Sprig {
    // x and y are fractions of the canvas, angle is in radians and turns clockwise, and length is
    // a fraction of the shorter side. A sprig on the right mirrors one on the left by using PI
    // minus its angle.
    double x, y, angle, length;
  };
  // Short at the top, where the controls stand; longer down the sides, clear of them.
  const Sprig sprigs[] = {
      {0.0, 0.0, 0.45, 0.16}, {0.0, 0.16, 0.25, 0.20}, {0.0, 0.24, -0.1, 0.14}, {1.0, 0.0, PI - 0.45, 0.16},
      {1.0, 0.16, PI - 0.25, 0.20}, {1.0, 0.24, PI + 0.1, 0.14}, {0.0, 1.0, -0.5, 0.2}, {1.0, 1.0, PI + 0.5, 0.2},
  };
  // Counts leaves across all sprigs. Each sprig has nine, and nine modulo four is one, so every
  // sprig starts one green further on than the sprig before.
  int n = 0;
  for (const Sprig& sprig : sprigs) {
    cairo_save(cr);
    cairo_translate(cr, sprig.x * w, sprig.y * h);
    // Turning after the move makes the sprig swing about its root at the canvas edge; from here
    // on, x runs along the stem.
    cairo_rotate(cr, sprig.angle);
    const double length = sprig.length * u;
    // the stem
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, length * 0.04, length * 0.6, -length * 0.03, length, 0);
    cairo_set_line_width(cr, std::max(2.0, length * 0.025));
    SetColor(cr, Hex(0x3E7A45), 0.9);
    cairo_stroke(cr);
    // leaves in pairs along it
    for (int i = 1; i <= 4; ++i) {
      const double along = length * (0.2 * i);
      for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, along, 0);
        cairo_rotate(cr, side * 0.75);
        // Pairs shrink towards the tip: 0.37, 0.32, 0.27 and 0.22 of the stem's length. The inner
        // save and restore returns to the stem's frame after each leaf, so the turns do not add
        // up.
        Leaf(cr, length * (0.42 - 0.05 * i), greens[(n++) % 4]);
        cairo_restore(cr);
      }
    }
    cairo_save(cr);
    cairo_translate(cr, length, 0);
    Leaf(cr, length * 0.26, greens[(n++) % 4]);
    cairo_restore(cr);
    cairo_restore(cr);
  }
}

// Builds a closed path and leaves the painting to the caller. Outer and inner corners alternate,
// PI / points apart, which is 36 degrees for five points; with rotation 0 the first one points
// straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = rotation - PI / 2 + PI * i / points;
    const double px = cx + r * std::cos(a);
    const double py = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

// Hanging stars on threads from the top edge, twinkles near the corners.
void DrawHangingStars(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  struct Hanging {
    // x is a fraction of the width, length of the height, and size of the shorter side.
    double x, length, size;
  };
  // Between the corner controls and the level number.
  const Hanging stars[] = {{0.245, 0.085, 0.04}, {0.315, 0.045, 0.028}, {0.685, 0.05, 0.028}, {0.755, 0.095, 0.04}};
  for (const Hanging& star : stars) {
    const double x = star.x * w;
    const double y = star.length * h;
    cairo_move_to(cr, x, 0);
    // The thread stops at the star's upper point: for the first star at 1080 by 1920 the centre is
    // at 163.2, the size 43.2, and the thread ends at 120.
    cairo_line_to(cr, x, y - star.size * u);
    cairo_set_line_width(cr, std::max(1.5, u * 0.003));
    SetColor(cr, Hex(0xE8E4FF), 0.55);
    cairo_stroke(cr);
    const Pattern glow(cairo_pattern_create_radial(x, y, 0, x, y, star.size * u * 2.2));
    AddStop(glow, 0.0, Hex(0xFFF3B0), 0.45);
    AddStop(glow, 1.0, Hex(0xFFF3B0), 0.0);
    cairo_arc(cr, x, y, star.size * u * 2.2, 0, 2 * PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    Star(cr, x, y, star.size * u, star.size * u * 0.45, 5, 0.0);
    const Pattern face(cairo_pattern_create_linear(x, y - star.size * u, x, y + star.size * u));
    AddStop(face, 0.0, Hex(0xFFF7C4));
    AddStop(face, 1.0, Hex(0xF5C95C));
    cairo_set_source(cr, face);
    cairo_fill(cr);
  }
  RandomStream random(111);
  for (int i = 0; i < 16; ++i) {
    const bool left = i % 2 == 0;
    const double x = (left ? random.Value() * 0.2 : 0.8 + random.Value() * 0.2) * w;
    // The first ten twinkles lie between 15% and 35% of the height, the other six near the bottom,
    // and all stay within a fifth of the width from a side.
    const double y = (i < 10 ? random.Range(0.15F, 0.35F) : random.Range(0.85F, 0.98F)) * h;
    const double r = u * random.Range(0.006F, 0.014F);
    Star(cr, x, y, r, r * 0.3, 4, 0.0);
    SetColor(cr, Color::White(), random.Range(0.5F, 0.9F));
    cairo_fill(cr);
  }
}

// Bunting: two strings of pennants across the top corners.
void DrawBunting(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  const Color colors[] = {Hex(0xFF7FB6), Hex(0xFFD36E), Hex(0x7FD6F2), Hex(0xB79CFF), Hex(0x8CE0A4)};
  auto string = [&](double x0, double y0, double x1, double y1, double sag, int flags) {
    auto point = [&](double t, double& x, double& y) {
      x = x0 + (x1 - x0) * t;
      // The factor 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is the full drop there.
      // For the left string at h 1920 the middle hangs at 14.4 + 96 = 110.4.
      y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
    };
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i <= 24; ++i) {
      double x = 0, y = 0;
      point(i / 24.0, x, y);
      cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, std::max(2.0, u * 0.004));
    SetColor(cr, Color::White(), 0.8);
    cairo_stroke(cr);
    const double flag = u * 0.055;
    for (int i = 0; i < flags; ++i) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      // Each pennant takes the middle 70% of its share of the string, which leaves gaps. With six
      // flags the first runs from t = 0.025 to about 0.142.
      point((i + 0.15) / flags, ax, ay);
      point((i + 0.85) / flags, bx, by);
      const double mx = (ax + bx) * 0.5;
      const double my = (ay + by) * 0.5;
      cairo_move_to(cr, ax, ay);
      cairo_line_to(cr, bx, by);
      // The tip hangs straight down from the middle of the top edge, however steep the string is
      // at that point.
      cairo_line_to(cr, mx, my + flag * 1.1);
      cairo_close_path(cr);
      SetColor(cr, colors[i % 5], 0.95);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, std::max(1.0, u * 0.002));
      SetColor(cr, Color::White(), 0.7);
      cairo_stroke(cr);
    }
  };
  // The outer ends lie 2% beyond the canvas so that they are not seen, and the gap from 0.42 to
  // 0.58 of the width stays clear.
  string(-w * 0.02, h * 0.015, w * 0.42, h * 0.0, h * 0.05, 6);
  string(w * 0.58, h * 0.0, w * 1.02, h * 0.015, h * 0.05, 6);
}

// [SECTION] dialog pieces

// The switch: a pill track with a round knob, green and to the right when on.
void DrawSwitch(cairo_t* cr, double w, double h, bool on) {
  const double m = std::min(w, h) * 0.06;
  const double tw = w - 2 * m;
  const double th = h - 2 * m;
  RoundedRect(cr, m, m + th * 0.06, tw, th, th * 0.5);
  SetColor(cr, Hex(0x101030), 0.18);
  cairo_fill(cr);
  RoundedRect(cr, m, m, tw, th, th * 0.5);
  const Color track = on ? Hex(0x4CC27A) : Hex(0xB9B7C9);
  const Pattern face(cairo_pattern_create_linear(0, m, 0, m + th));
  // Dark above and light below makes the track look sunken; the knob is shaded the other way round
  // and looks raised.
  AddStop(face, 0.0, Darker(track, 0.12));
  AddStop(face, 1.0, Lighter(track, 0.1));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  const double r = th * 0.42;
  // The knob's centre is half a track height from the end, which makes it concentric with the
  // rounded end. At 200 by 110 that is x = 145 when on and 55 when off.
  const double cx = on ? m + tw - th * 0.5 : m + th * 0.5;
  const double cy = m + th * 0.5;
  cairo_arc(cr, cx, cy + r * 0.1, r, 0, 2 * PI);
  SetColor(cr, Hex(0x101030), 0.25);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  const Pattern knob(cairo_pattern_create_linear(0, cy - r, 0, cy + r));
  AddStop(knob, 0.0, Color::White());
  AddStop(knob, 1.0, Hex(0xE4E4EE));
  cairo_set_source(cr, knob);
  cairo_fill(cr);
}

// These two wrappers fix the state, because a sprite's draw function has no parameter for it.
void DrawSwitchOn(cairo_t* cr, double w, double h, const Color&) { DrawSwitch(cr, w, h, true); }
void DrawSwitchOff(cairo_t* cr, double w, double h, const Color&) { DrawSwitch(cr, w, h, false); }

// A white cross over a soft shadow, for a round close button.
void DrawCloseIcon(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double d = u * 0.2;
  // The first pass draws the shadow, slightly lower, and the second the white cross over it. Both
  // strokes share one path, so the translucent shadow does not get darker where they cross.
  for (int pass = 0; pass < 2; ++pass) {
    const double off = pass == 0 ? u * 0.03 : 0.0;
    cairo_move_to(cr, w * 0.5 - d, h * 0.5 - d + off);
    cairo_line_to(cr, w * 0.5 + d, h * 0.5 + d + off);
    cairo_move_to(cr, w * 0.5 + d, h * 0.5 - d + off);
    cairo_line_to(cr, w * 0.5 - d, h * 0.5 + d + off);
    cairo_set_line_width(cr, u * 0.12);
    if (pass == 0) {
      SetColor(cr, Hex(0x101030), 0.3);
    } else {
      SetColor(cr, Color::White());
    }
    cairo_stroke(cr);
  }
}

// A plump golden star with a highlight, for the congratulations.
void DrawStar(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  const double cx = w * 0.5;
  // A five-pointed star reaches 0.46u above its centre but about 0.37u below it, so the centre
  // sits a little under the middle to look balanced.
  const double cy = h * 0.53;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Star(cr, cx, cy + u * 0.03, u * 0.46, u * 0.22, 5, 0.0);
  SetColor(cr, Hex(0x7A4A10), 0.25);
  cairo_set_line_width(cr, u * 0.05);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  Star(cr, cx, cy, u * 0.46, u * 0.22, 5, 0.0);
  const Pattern face(cairo_pattern_create_linear(0, cy - u * 0.46, 0, cy + u * 0.4));
  AddStop(face, 0.0, Hex(0xFFF1A6));
  AddStop(face, 0.5, Hex(0xFFCF4A));
  AddStop(face, 1.0, Hex(0xF0A020));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, u * 0.035);
  SetColor(cr, Hex(0xD88A12));
  cairo_stroke(cr);
  // highlight on the upper left
  cairo_save(cr);
  cairo_translate(cr, cx - u * 0.12, cy - u * 0.12);
  cairo_scale(cr, 1.0, 0.6);
  cairo_arc(cr, 0, 0, u * 0.09, 0, 2 * PI);
  // The path is not part of the saved state, so the flattened circle survives the restore and is
  // filled below as an ellipse.
  cairo_restore(cr);
  SetColor(cr, Color::White(), 0.7);
  cairo_fill(cr);
}

}  // namespace

const std::vector<std::string>& PanelNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const PanelStyle& style : PanelStyles()) result.emplace_back(style.name);
    return result;
  }();
  return names;
}

void RegisterThemeArt(SpriteLibrary& library) {
  for (const PanelStyle& style : PanelStyles()) {
    // The draw function captures its own copy of the colours, so it does not depend on the loop
    // variable after registration.
    const PanelColors colors = style.colors;
    library.Add(Sprite::Vector(style.name, 900, 1000,
                               [colors](cairo_t* cr, double w, double h, const Color&) { DrawPanelWith(cr, w, h, colors); }));
  }
  // The decorations have the same size as the backgrounds, so both can cover the same area with
  // the same scaling.
  library.Add(Sprite::Vector(DECOR_BUBBLES, 1080, 1920, DrawBubbles));
  library.Add(Sprite::Vector(DECOR_LEAVES, 1080, 1920, DrawLeaves));
  library.Add(Sprite::Vector(DECOR_STARS, 1080, 1920, DrawHangingStars));
  library.Add(Sprite::Vector(DECOR_BUNTING, 1080, 1920, DrawBunting));
  // Both states share one size, so exchanging one picture for the other moves nothing around the
  // switch.
  library.Add(Sprite::Vector(SWITCH_ON, 200, 110, DrawSwitchOn));
  library.Add(Sprite::Vector(SWITCH_OFF, 200, 110, DrawSwitchOff));
  library.Add(Sprite::Vector(ICON_CLOSE, 128, 128, DrawCloseIcon));
  library.Add(Sprite::Vector(STAR, 160, 160, DrawStar));
}

}  // namespace vials::art
