#pragma once
// Small drawing helpers shared by the art files.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "platform/base/color.h"

namespace vials::art {

inline constexpr double PI = std::numbers::pi;

inline Color Mix(const Color& a, const Color& b, double t) {
  const auto f = static_cast<float>(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
inline Color Lighter(const Color& c, double t) { return Mix(c, Color::White().WithAlpha(c.a), t); }
inline Color Darker(const Color& c, double t) { return Mix(c, Color::Black().WithAlpha(c.a), t); }

// 0xRRGGBB.
inline constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0F) {
  return {((rgb >> 16) & 0xFF) / 255.0F, ((rgb >> 8) & 0xFF) / 255.0F, (rgb & 0xFF) / 255.0F, alpha};
}

// Owns a Cairo pattern for the scope of a drawing, so that no early exit or forgotten line
// leaks it; converts to the raw pointer for Cairo's own calls.
class Pattern {
 public:
  explicit Pattern(cairo_pattern_t* pattern) : m_pattern(pattern) {}
  ~Pattern() { cairo_pattern_destroy(m_pattern); }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  operator cairo_pattern_t*() const { return m_pattern; }

 private:
  cairo_pattern_t* m_pattern;
};

inline void SetColor(cairo_t* cr, const Color& c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}
inline void AddStop(cairo_pattern_t* p, double offset, const Color& c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a * alpha);
}

inline void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::clamp(r, 0.0, std::min(w, h) * 0.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
  cairo_close_path(cr);
}

// Fills the current path with a soft blur-like shadow made of a few widening strokes.
inline void SoftShadow(cairo_t* cr, double spread, const Color& color, double alpha) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    cairo_set_line_width(cr, 2.0 * spread * i / steps);
    SetColor(cr, color, alpha / steps);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, color, alpha / steps);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
}

}  // namespace vials::art
