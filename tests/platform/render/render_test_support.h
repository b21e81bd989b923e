#pragma once
// Small sprites and checks shared by the drawing layer's tests.

#include <memory>

#include "platform/render/draw_command.h"
#include "platform/render/frame_surface.h"
#include "platform/render/sprite.h"

namespace vials::testing {

// An opaque sprite of one colour that counts how often it is drawn.
struct SolidSprite {
  std::shared_ptr<int> draws = std::make_shared<int>(0);
  SpriteRef sprite;

  explicit SolidSprite(Color color = Color::White(), const char* name = "solid", double w = 10, double h = 10) {
    auto counter = draws;
    sprite = Sprite::Vector(name, w, h, [counter, color](cairo_t* cr, double width, double height, const Color&) {
      ++*counter;
      cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
      cairo_rectangle(cr, 0, 0, width, height);
      cairo_fill(cr);
    });
  }
};

// A sprite command straight in pixels: a w × h rectangle centred on (x, y).
inline DrawCommand SpriteAt(const SpriteRef& sprite, double x, double y, double w, double h,
                            Color color = Color::White(), SortKey key = {}) {
  return {key, std::nullopt, SpriteDraw{sprite, PixelPlacement(x, y), w, h, {0.5, 0.5}, color}};
}

inline bool Near(const Color& a, const Color& b, float tolerance = 0.02F) {
  auto close = [tolerance](float x, float y) { return x - y < tolerance && y - x < tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace vials::testing
