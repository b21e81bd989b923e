// Dialog panel, buttons, the three control icons and the hint's pointing hand. Drawn white and
// grey so that an image colour tints them.

#include <cmath>
#include <string>

#include "art/art.h"
#include "art/art_paint.h"

namespace vials::art {

namespace {

const Color INK = Hex(0x2B2D42);

void DrawPanel(cairo_t* cr, double w, double h, const Color&) {
  const double margin = std::min(w, h) * 0.04;  // room for the shadow
  const double r = std::min(w, h) * 0.08;
  const double x = margin;
  const double y = margin * 0.6;
  const double pw = w - 2 * margin;
  const double ph = h - 2 * margin;

  RoundedRect(cr, x, y + margin * 0.35, pw, ph, r);
  SoftShadow(cr, margin * 0.6, Hex(0x141428), 0.35);
  cairo_new_path(cr);

  RoundedRect(cr, x, y, pw, ph, r);
  const Pattern face(cairo_pattern_create_linear(0, y, 0, y + ph));
  AddStop(face, 0.0, Color::White());
  AddStop(face, 1.0, Hex(0xE9E6F2));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(2.0, margin * 0.25));
  SetColor(cr, Hex(0xC9C3DC), 0.9);
  cairo_stroke(cr);

  // A soft inner band a little below the top edge: the panel's bevel.
  const double inset = std::max(3.0, margin * 0.45);
  RoundedRect(cr, x + inset, y + inset, pw - 2 * inset, ph - 2 * inset, r - inset);
  cairo_set_line_width(cr, std::max(1.5, margin * 0.12));
  SetColor(cr, Color::White(), 0.9);
  cairo_stroke(cr);
  RoundedRect(cr, x + inset, y + inset, pw - 2 * inset, ph * 0.22, r - inset);
  const Pattern gloss(cairo_pattern_create_linear(0, y, 0, y + ph * 0.22));
  AddStop(gloss, 0.0, Color::White(), 0.6);
  AddStop(gloss, 1.0, Color::White(), 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
}

// A glossy round or pill-shaped button face.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h) {
  const double r = std::min(w, h) * 0.5;
  RoundedRect(cr, x, y + h * 0.05, w, h * 0.95, r);
  SetColor(cr, Hex(0x101030), 0.22);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h * 0.95, r);
  const Pattern face(cairo_pattern_create_linear(0, y, 0, y + h));
  AddStop(face, 0.0, Color::White());
  AddStop(face, 0.55, Hex(0xEDEDF5));
  AddStop(face, 1.0, Hex(0xC8C8D8));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.5, r * 0.06));
  SetColor(cr, Hex(0x8F8FA8), 0.55);
  cairo_stroke(cr);
  // Gloss over the upper half.
  const double g = r * 0.16;
  RoundedRect(cr, x + g, y + g * 0.6, w - 2 * g, h * 0.42, r - g);
  const Pattern gloss(cairo_pattern_create_linear(0, y, 0, y + h * 0.5));
  AddStop(gloss, 0.0, Color::White(), 0.9);
  AddStop(gloss, 1.0, Color::White(), 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
}

void DrawRoundButton(cairo_t* cr, double w, double h, const Color&) {
  const double s = std::min(w, h) * 0.94;
  ButtonFace(cr, (w - s) * 0.5, (h - s) * 0.5, s, s);
}

void DrawWideButton(cairo_t* cr, double w, double h, const Color&) {
  const double m = std::min(w, h) * 0.04;
  ButtonFace(cr, m, m, w - 2 * m, h - 2 * m);
}

// Icons: a white glyph over a soft dark shadow, legible on any background and on a button.
// `paint` draws the glyph in the colour it is given, in a square of side u.
template <typename Paint>
void Glyph(cairo_t* cr, double w, double h, Paint paint) {
  const double u = std::min(w, h);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 0, u * 0.035);
  paint(cr, u, Hex(0x101030, 0.3F));
  cairo_restore(cr);
  paint(cr, u, Color::White());
}

void DrawMenuIcon(cairo_t* cr, double w, double h, const Color&) {
  Glyph(cr, w, h, [w, h](cairo_t* c, double u, const Color& color) {
    const double bw = u * 0.62;
    const double bh = u * 0.115;
    for (int i = -1; i <= 1; ++i) {
      RoundedRect(c, (w - bw) * 0.5, h * 0.5 + i * u * 0.22 - bh * 0.5, bw, bh, bh * 0.5);
    }
    SetColor(c, color);
    cairo_fill(c);
  });
}

// A filled arrow head at the end (x, y) of a stroke travelling along the unit vector (tx, ty),
// in the current colour, its corners rounded by a thin stroke.
void ArrowHead(cairo_t* c, double x, double y, double tx, double ty, double head, double stroke) {
  const double nx = ty;  // across the direction of travel
  const double ny = -tx;
  cairo_move_to(c, x + nx * head - tx * head * 0.25, y + ny * head - ty * head * 0.25);
  cairo_line_to(c, x + tx * head * 1.1, y + ty * head * 1.1);
  cairo_line_to(c, x - nx * head - tx * head * 0.25, y - ny * head - ty * head * 0.25);
  cairo_close_path(c);
  cairo_set_line_width(c, stroke);
  cairo_stroke_preserve(c);
  cairo_fill(c);
}

void DrawReplayIcon(cairo_t* cr, double w, double h, const Color&) {
  Glyph(cr, w, h, [w, h](cairo_t* c, double u, const Color& color) {
    const double cx = w * 0.5;
    const double cy = h * 0.53;
    const double r = u * 0.27;
    const double t = u * 0.11;
    // A ring turning clockwise, open at the top, ending in an arrow head.
    const double start = -PI * 0.22;
    const double end = PI * 1.30;
    cairo_new_path(c);
    cairo_arc(c, cx, cy, r, start, end);
    cairo_set_line_width(c, t);
    SetColor(c, color);
    cairo_stroke(c);
    const double ex = cx + r * std::cos(end);
    const double ey = cy + r * std::sin(end);
    // direction of travel: clockwise on screen
    ArrowHead(c, ex, ey, -std::sin(end), std::cos(end), u * 0.14, t * 0.35);
  });
}

void DrawAddIcon(cairo_t* cr, double w, double h, const Color&) {
  Glyph(cr, w, h, [w, h](cairo_t* c, double u, const Color& color) {
    const double len = u * 0.6;
    const double t = u * 0.13;
    RoundedRect(c, (w - len) * 0.5, (h - t) * 0.5, len, t, t * 0.5);
    RoundedRect(c, (w - t) * 0.5, (h - len) * 0.5, t, len, t * 0.5);
    SetColor(c, color);
    cairo_fill(c);
  });
}

void DrawUndoIcon(cairo_t* cr, double w, double h, const Color&) {
  Glyph(cr, w, h, [w, h](cairo_t* c, double u, const Color& color) {
    // A path that turns back on itself: along the bottom to the right, round and back along the
    // top to an arrow head pointing left.
    const double t = u * 0.11;
    const double r = u * 0.17;
    const double cx = w * 0.5 + u * 0.08;
    const double cy = h * 0.5 + u * 0.02;
    const double left = w * 0.5 - u * 0.12;
    cairo_new_path(c);
    cairo_move_to(c, w * 0.5 - u * 0.22, cy + r);
    cairo_line_to(c, cx, cy + r);
    cairo_arc_negative(c, cx, cy, r, PI * 0.5, -PI * 0.5);
    cairo_line_to(c, left, cy - r);
    cairo_set_line_width(c, t);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    SetColor(c, color);
    cairo_stroke(c);
    ArrowHead(c, left, cy - r, -1.0, 0.0, u * 0.15, t * 0.35);
  });
}

void DrawHintIcon(cairo_t* cr, double w, double h, const Color&) {
  Glyph(cr, w, h, [w, h](cairo_t* c, double u, const Color& color) {
    // A light bulb: the glass, its neck, two threads of the base, and three short rays.
    const double cx = w * 0.5;
    const double cy = h * 0.44;
    const double r = u * 0.2;
    SetColor(c, color);
    cairo_new_path(c);
    cairo_arc(c, cx, cy, r, PI * 0.80, PI * 2.20);
    cairo_line_to(c, cx + r * 0.5, cy + r * 1.25);
    cairo_line_to(c, cx - r * 0.5, cy + r * 1.25);
    cairo_close_path(c);
    cairo_fill(c);
    const double bw = r * 1.0;
    const double bh = u * 0.055;
    RoundedRect(c, cx - bw * 0.5, cy + r * 1.38, bw, bh, bh * 0.5);
    RoundedRect(c, cx - bw * 0.4, cy + r * 1.38 + bh * 1.45, bw * 0.8, bh, bh * 0.5);
    cairo_fill(c);
    cairo_set_line_width(c, u * 0.055);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    for (double angle : {-PI * 0.5, -PI * 0.16, -PI * 0.84}) {
      cairo_move_to(c, cx + std::cos(angle) * r * 1.35, cy + std::sin(angle) * r * 1.35);
      cairo_line_to(c, cx + std::cos(angle) * r * 1.75, cy + std::sin(angle) * r * 1.75);
    }
    cairo_stroke(c);
  });
}

// The hint's mark over a tube: a bold arrow pointing up, golden with a white rim and a soft dark
// shadow, so it stands out on light and dark backgrounds alike (turned over for the target).
void DrawHintArrow(cairo_t* cr, double w, double h, const Color&) {
  auto path = [&] {
    const double shaft = w * 0.34;
    const double headTop = h * 0.10;
    const double headBottom = h * 0.52;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, headTop);
    cairo_line_to(cr, w * 0.90, headBottom);
    cairo_line_to(cr, w * 0.5 + shaft * 0.5, headBottom);
    cairo_line_to(cr, w * 0.5 + shaft * 0.5, h * 0.88);
    cairo_line_to(cr, w * 0.5 - shaft * 0.5, h * 0.88);
    cairo_line_to(cr, w * 0.5 - shaft * 0.5, headBottom);
    cairo_line_to(cr, w * 0.10, headBottom);
    cairo_close_path(cr);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  path();
  SoftShadow(cr, w * 0.06, Color::Black(), 0.45);
  cairo_new_path(cr);
  path();
  Pattern fill(cairo_pattern_create_linear(0, 0, 0, h));
  AddStop(fill, 0.0, Hex(0xFFE27A));
  AddStop(fill, 1.0, Hex(0xF29A1F));
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, w * 0.07);
  SetColor(cr, Color::White());
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, w * 0.02);
  SetColor(cr, Hex(0x7A4A00), 0.9);
  cairo_stroke(cr);
}

// The hand, as one outline around its parts: the index finger up, three curled fingers, the
// thumb across the palm, and a cuff.
void HandParts(cairo_t* cr, double w, double h) {
  auto capsule = [cr](double x, double y, double cw, double ch) { RoundedRect(cr, x, y, cw, ch, std::min(cw, ch) * 0.5); };
  capsule(w * 0.30, h * 0.04, w * 0.19, h * 0.56);   // index finger
  capsule(w * 0.47, h * 0.36, w * 0.17, h * 0.26);   // middle finger
  capsule(w * 0.61, h * 0.39, w * 0.16, h * 0.24);   // ring finger
  capsule(w * 0.74, h * 0.43, w * 0.145, h * 0.21);  // little finger
  RoundedRect(cr, w * 0.24, h * 0.47, w * 0.65, h * 0.36, w * 0.16);  // palm
}

// The thumb lies over the palm, so it gets an outline of its own.
void ThumbPath(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w * 0.34, h * 0.64);
  cairo_rotate(cr, -PI * 0.2);
  RoundedRect(cr, -w * 0.25, -h * 0.06, w * 0.40, h * 0.12, h * 0.06);
  cairo_restore(cr);
}

void DrawHand(cairo_t* cr, double w, double h, const Color&) {
  const double line = std::max(2.0, w * 0.035);
  // Shadow, then the outline as a thick stroke around every part, then the fills.
  cairo_save(cr);
  cairo_translate(cr, w * 0.03, h * 0.025);
  HandParts(cr, w, h);
  ThumbPath(cr, w, h);
  SetColor(cr, Hex(0x101030), 0.22);
  cairo_set_line_width(cr, line * 2.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);

  HandParts(cr, w, h);
  cairo_set_line_width(cr, line * 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, INK);
  cairo_stroke_preserve(cr);
  const Pattern skin(cairo_pattern_create_linear(w * 0.2, 0, w * 0.9, 0));
  AddStop(skin, 0.0, Color::White());
  AddStop(skin, 0.7, Hex(0xF3F1F6));
  AddStop(skin, 1.0, Hex(0xD9D6E2));
  cairo_set_source(cr, skin);
  cairo_fill(cr);
  ThumbPath(cr, w, h);
  cairo_set_line_width(cr, line * 1.6);
  SetColor(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_source(cr, skin);
  cairo_fill(cr);

  // Creases between the curled fingers.
  cairo_set_line_width(cr, line * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, INK, 0.7);
  for (double x : {0.49, 0.63, 0.755}) {
    cairo_move_to(cr, w * x, h * 0.47);
    cairo_line_to(cr, w * x, h * 0.56);
  }
  cairo_stroke(cr);
  // Nail on the index finger.
  RoundedRect(cr, w * 0.345, h * 0.075, w * 0.10, h * 0.07, w * 0.045);
  SetColor(cr, Hex(0xE4E1EC));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, line * 0.6);
  SetColor(cr, INK, 0.5);
  cairo_stroke(cr);

  // Cuff.
  RoundedRect(cr, w * 0.26, h * 0.82, w * 0.60, h * 0.15, w * 0.05);
  cairo_set_line_width(cr, line * 2.0);
  SetColor(cr, INK);
  cairo_stroke_preserve(cr);
  const Pattern cuff(cairo_pattern_create_linear(0, h * 0.82, 0, h * 0.97));
  AddStop(cuff, 0.0, Hex(0xDADAE8));
  AddStop(cuff, 1.0, Hex(0xA9A9C2));
  cairo_set_source(cr, cuff);
  cairo_fill(cr);
}

// A padlock on a dark round badge: readable over any picture.
void DrawLockIcon(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  const double cx = w * 0.5;
  const double cy = h * 0.5;
  cairo_arc(cr, cx, cy + u * 0.02, u * 0.47, 0, 2 * PI);
  SetColor(cr, Hex(0x101030), 0.25);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, u * 0.45, 0, 2 * PI);
  const Pattern badge(cairo_pattern_create_linear(0, cy - u * 0.45, 0, cy + u * 0.45));
  AddStop(badge, 0.0, Hex(0x4A4468));
  AddStop(badge, 1.0, Hex(0x2B2640));
  cairo_set_source(cr, badge);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, u * 0.04);
  SetColor(cr, Color::White(), 0.85);
  cairo_stroke(cr);
  // shackle, then the body over its feet
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - u * 0.06, u * 0.13, PI, 2 * PI);
  cairo_line_to(cr, cx + u * 0.13, cy + u * 0.02);
  cairo_move_to(cr, cx - u * 0.13, cy - u * 0.06);
  cairo_line_to(cr, cx - u * 0.13, cy + u * 0.02);
  cairo_set_line_width(cr, u * 0.065);
  SetColor(cr, Color::White());
  cairo_stroke(cr);
  RoundedRect(cr, cx - u * 0.2, cy - u * 0.02, u * 0.4, u * 0.3, u * 0.06);
  const Pattern body(cairo_pattern_create_linear(0, cy - u * 0.02, 0, cy + u * 0.28));
  AddStop(body, 0.0, Hex(0xFFE08A));
  AddStop(body, 1.0, Hex(0xF2B134));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy + u * 0.11, u * 0.04, 0, 2 * PI);
  SetColor(cr, Hex(0x6B4A10));
  cairo_fill(cr);
}

// The frame round the current theme's card: a thick ring with a soft halo outside it.
void DrawSelectionFrame(cairo_t* cr, double w, double h, const Color&) {
  const double u = std::min(w, h);
  const double line = u * 0.05;
  const double inset = line * 1.4;
  const double r = u * 0.12;
  for (int i = 3; i >= 1; --i) {
    RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
    cairo_set_line_width(cr, line * (1.0 + i * 0.8));
    SetColor(cr, Color::White(), 0.12);
    cairo_stroke(cr);
  }
  RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
  cairo_set_line_width(cr, line);
  SetColor(cr, Color::White());
  cairo_stroke(cr);
}

// A soft rounded plate behind a hint's caption.
void DrawHintBubble(cairo_t* cr, double w, double h, const Color&) {
  // Softly rounded rather than round: a caption of several lines keeps its corners inside.
  const double r = std::min(w, h) * 0.25;
  const double m = std::min(w, h) * 0.05;
  RoundedRect(cr, m, m * 1.4, w - 2 * m, h - 2 * m, r);
  SetColor(cr, Hex(0x101030), 0.18);
  cairo_fill(cr);
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  SetColor(cr, Color::White(), 0.92);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.5, m * 0.5));
  SetColor(cr, Hex(0xC9C3DC), 0.9);
  cairo_stroke(cr);
}

}  // namespace

SpriteRef MakeThemeThumbnail(const std::string& name, const SpriteRef& background, const SpriteRef& decoration) {
  return Sprite::Vector(name, 270, 480, [background, decoration](cairo_t* cr, double w, double h, const Color&) {
    const double r = std::min(w, h) * 0.1;
    const double m = std::min(w, h) * 0.03;  // room for the card's shadow
    RoundedRect(cr, m, m * 1.6, w - 2 * m, h - 2 * m, r);
    SetColor(cr, Hex(0x101030), 0.25);
    cairo_fill(cr);
    cairo_save(cr);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    cairo_clip(cr);
    cairo_translate(cr, m, m);
    if (background) background->Render(cr, w - 2 * m, h - 2 * m, Color::White());
    if (decoration) decoration->Render(cr, w - 2 * m, h - 2 * m, Color::White());
    cairo_restore(cr);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    cairo_set_line_width(cr, std::max(1.5, m * 0.6));
    SetColor(cr, Color::White(), 0.8);
    cairo_stroke(cr);
  });
}

void RegisterUiArt(SpriteLibrary& library) {
  library.Add(Sprite::Vector(PANEL, 900, 1000, DrawPanel));
  library.Add(Sprite::Vector(BUTTON_ROUND, 160, 160, DrawRoundButton));
  library.Add(Sprite::Vector(BUTTON_WIDE, 480, 150, DrawWideButton));
  library.Add(Sprite::Vector(ICON_MENU, 128, 128, DrawMenuIcon));
  library.Add(Sprite::Vector(ICON_REPLAY, 128, 128, DrawReplayIcon));
  library.Add(Sprite::Vector(ICON_ADD, 128, 128, DrawAddIcon));
  library.Add(Sprite::Vector(ICON_UNDO, 128, 128, DrawUndoIcon));
  library.Add(Sprite::Vector(ICON_HINT, 128, 128, DrawHintIcon));
  library.Add(Sprite::Vector(HINT_ARROW, 120, 150, DrawHintArrow));
  library.Add(Sprite::Vector(HINT_ARROW_DOWN, 120, 150, [](cairo_t* cr, double w, double h, const Color& tint) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    DrawHintArrow(cr, w, h, tint);
  }));
  library.Add(Sprite::Vector(HAND, 200, 270, DrawHand));
  library.Add(Sprite::Vector(HAND_MIRRORED, 200, 270, [](cairo_t* cr, double w, double h, const Color& tint) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    DrawHand(cr, w, h, tint);
  }));
  library.Add(Sprite::Vector(ICON_LOCK, 128, 128, DrawLockIcon));
  library.Add(Sprite::Vector(SELECTION_FRAME, 300, 520, DrawSelectionFrame));
  library.Add(Sprite::Vector(HINT_BUBBLE, 300, 140, DrawHintBubble));
}

}  // namespace vials::art
