#pragma once
// Small sprites and checks shared by the drawing layer's tests.

#include <cstring>
#include <memory>
#include <span>

#include "platform/render/damage.h"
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

// Byte for byte the same picture.
inline bool SamePixels(const FrameSurface& a, const FrameSurface& b) {
  cairo_surface_flush(a.Surface());
  cairo_surface_flush(b.Surface());
  const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(a.Surface())) * a.Height();
  return std::memcmp(cairo_image_surface_get_data(a.Surface()), cairo_image_surface_get_data(b.Surface()), bytes) == 0;
}

inline long long Area(std::span<const PixelRect> rects) {
  long long area = 0;
  for (const PixelRect& rect : rects) area += rect.Area();
  return area;
}

inline bool Near(const Color& a, const Color& b, float tolerance = 0.02F) {
  auto close = [tolerance](float x, float y) { return x - y < tolerance && y - x < tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace vials::testing
