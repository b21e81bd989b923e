// The colour symbols: nine simple shapes, one for each palette colour, drawn white (the
// renderer tints them dark over pale colours) with a dark outline and a soft dark halo, so each
// reads on any colour and in any theme, down to the small tubes of a full board. Bold, filled
// outlines with few details: the size shrinks, the shape stays.

#include <cmath>

#include "art/art.h"
#include "art/art_paint.h"

namespace vials::art {

namespace {

// A shape's path in a square of side 2 centred on the origin (y down).
using ShapePath = void (*)(cairo_t* cr);

// A closed path through `vertices` points round the origin, the first straight up, at radii
// that alternate between `even` and `odd`, lowered by `drop`.
void Radial(cairo_t* cr, int vertices, double even, double odd, double drop) {
  for (int i = 0; i < vertices; ++i) {
    const double r = i % 2 == 0 ? even : odd;
    const double a = 2 * PI * i / vertices;
    const double x = r * std::sin(a), y = -r * std::cos(a) + drop;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void HeartPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.9);
  cairo_curve_to(cr, -0.35, 0.6, -1.0, 0.2, -1.0, -0.3);
  cairo_curve_to(cr, -1.0, -0.95, -0.2, -1.05, 0, -0.5);
  cairo_curve_to(cr, 0.2, -1.05, 1.0, -0.95, 1.0, -0.3);
  cairo_curve_to(cr, 1.0, 0.2, 0.35, 0.6, 0, 0.9);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr) { Radial(cr, 10, 1.05, 0.45, 0.08); }

void TrianglePath(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.92);
  cairo_line_to(cr, 1.0, 0.8);
  cairo_line_to(cr, -1.0, 0.8);
  cairo_close_path(cr);
}

void SquarePath(cairo_t* cr) { RoundedRect(cr, -0.78, -0.78, 1.56, 1.56, 0.16); }

void RingPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.9, 0, 2 * PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.45, 2 * PI, 0);
}

void DiamondPath(cairo_t* cr) { Radial(cr, 4, 1.05, 1.05, 0); }

void CrescentPath(cairo_t* cr) {
  // The lit part of a disc with a second disc taken out of it, horns to the right.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.95, 0.5 * PI - 0.05, 1.5 * PI + 0.05);
  cairo_arc_negative(cr, 0.42, 0, 0.78, -0.62 * PI, 0.62 * PI);
  cairo_close_path(cr);
}

void DiscPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.8, 0, 2 * PI);
}

void PlusPath(cairo_t* cr) {
  const double a = 0.34, b = 0.95;
  cairo_move_to(cr, -a, -b);
  cairo_line_to(cr, a, -b);
  cairo_line_to(cr, a, -a);
  cairo_line_to(cr, b, -a);
  cairo_line_to(cr, b, a);
  cairo_line_to(cr, a, a);
  cairo_line_to(cr, a, b);
  cairo_line_to(cr, -a, b);
  cairo_line_to(cr, -a, a);
  cairo_line_to(cr, -b, a);
  cairo_line_to(cr, -b, -a);
  cairo_line_to(cr, -a, -a);
  cairo_close_path(cr);
}

struct Shape {
  const char* name;
  ShapePath path;
};

// In the palette's order: red, gold, lemon, green, cyan, blue, purple, pink, mint.
constexpr Shape SHAPES[] = {
    {"symbol_heart", HeartPath},     {"symbol_star", StarPath},       {"symbol_triangle", TrianglePath},
    {"symbol_square", SquarePath},   {"symbol_ring", RingPath},       {"symbol_diamond", DiamondPath},
    {"symbol_crescent", CrescentPath}, {"symbol_disc", DiscPath},     {"symbol_plus", PlusPath},
};

void DrawSymbol(cairo_t* cr, double w, double h, ShapePath path) {
  const double side = std::min(w, h);
  // Room round the shape for its halo.
  const double scale = side * 0.5 * 0.8;
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, h * 0.5);
  cairo_scale(cr, scale, scale);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  path(cr);
  SoftShadow(cr, 0.16, Hex(0x0B1230), 0.55);
  cairo_set_line_width(cr, 0.14);
  SetColor(cr, Hex(0x0B1230), 0.7);
  cairo_stroke_preserve(cr);
  SetColor(cr, Color::White());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

const std::vector<std::string>& SymbolNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Shape& shape : SHAPES) list.emplace_back(shape.name);
    return list;
  }();
  return names;
}

void RegisterSymbolArt(SpriteLibrary& library) {
  for (const Shape& shape : SHAPES) {
    const ShapePath path = shape.path;
    library.Add(Sprite::Vector(shape.name, 96, 96, [path](cairo_t* cr, double w, double h, const Color&) {
      DrawSymbol(cr, w, h, path);
    }));
  }
}

}  // namespace vials::art
