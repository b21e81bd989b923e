/*
 * Builds sprites through factories and draws them with cairo. A sprite gets either a drawing
 * function or a decoded image, and Render chooses by which one is set. The factories fill in that
 * content after construction, before the sprite is handed out as a const reference.
 */
#include "platform/render/sprite.h"

#include <atomic>
#include <utility>

#include "platform/base/errors.h"
#include "platform/render/image_file.h"

namespace vials {

namespace {

std::uint64_t NextSpriteId() {
  // Relaxed order is enough because only the uniqueness of the number matters; no other data is
  // published through it.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Sprite::Sprite(Key, std::string name, double width, double height)
    : m_name(std::move(name)), m_naturalWidth(width), m_naturalHeight(height), m_id(NextSpriteId()) {}

SpriteRef Sprite::Vector(std::string name, double naturalWidth, double naturalHeight, DrawFunction draw,
                         SpriteTint tint) {
  if (!draw) throw ArgumentNullError("draw");
  // The negated comparisons also reject NaN, which "<= 0" would let through.
  if (!(naturalWidth > 0) || !(naturalHeight > 0)) {
    throw ArgumentOutOfRangeError("naturalWidth", "A sprite's natural size must be positive.");
  }
  auto sprite = std::make_shared<Sprite>(Key{}, std::move(name), naturalWidth, naturalHeight);
  sprite->m_draw = std::move(draw);
  sprite->m_tint = tint;
  return sprite;
}

SpriteRef Sprite::FromPngFile(std::string name, const std::string& path) {
  CairoSurface image;
  try {
    image = ReadPngFile(path);
  } catch (const ImageFileError& error) {
    // The name is still intact here, because it is moved only after the read has succeeded.
    throw ImageFileError(path, "cannot load sprite '" + name + "': " + error.what());
  }
  auto sprite = std::make_shared<Sprite>(Key{}, std::move(name), image.Width(), image.Height());
  sprite->m_image = std::move(image);
  return sprite;
}

SpriteRef Sprite::FromPngData(std::string name, std::span<const unsigned char> data, const std::string& origin) {
  CairoSurface image;
  try {
    image = ReadPngData(data, origin);
  } catch (const ImageFileError& error) {
    throw ImageFileError(origin, "cannot load sprite '" + name + "': " + error.what());
  }
  auto sprite = std::make_shared<Sprite>(Key{}, std::move(name), image.Width(), image.Height());
  sprite->m_image = std::move(image);
  return sprite;
}

void Sprite::SetPixelsPerUnit(double pixelsPerUnit) {
  if (!(pixelsPerUnit > 0)) throw ArgumentOutOfRangeError("pixelsPerUnit");
  m_pixelsPerUnit = pixelsPerUnit;
}

void Sprite::Render(cairo_t* cr, double width, double height, const Color& tint) const {
  // A zero scale would put the cairo context into an error state, so empty sizes leave before
  // anything is drawn.
  if (width <= 0 || height <= 0) return;
  cairo_save(cr);
  if (m_draw) {
    // Multiply sprites are drawn in white, since their tint is applied to the finished pixels and
    // would otherwise count twice.
    m_draw(cr, width, height, m_tint == SpriteTint::Drawn ? tint : Color::White());
  } else if (m_image) {
    // From here on, coordinates are natural pixels: a 200 × 100 image shown at 100 × 100 is scaled
    // by 0.5 and 1, and the rectangle below still covers 200 × 100.
    cairo_scale(cr, width / m_naturalWidth, height / m_naturalHeight);
    cairo_set_source_surface(cr, m_image.Get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Pad, so that a picture scaled up keeps its edge pixels instead of fading them out.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, m_naturalWidth, m_naturalHeight);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace vials
