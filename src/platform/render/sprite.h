#pragma once
// A named drawable: a PNG image or a vector drawing that is redrawn for every pixel size it is
// shown at. A vector drawing stretches without slicing: a tall glass is drawn tall, so its
// rounded bottom and rim keep their shape at any height.
//
// Sprites are shared and immutable; a SpriteRef is their handle, and two handles name the same
// sprite exactly when they are equal.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/base/color.h"
#include "platform/render/surface.h"

namespace vials {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

// How a colour given at draw time reaches the picture.
enum class SpriteTint {
  Multiply,  // the picture's red, green and blue are multiplied by the colour (draw it white)
  Drawn,     // the drawing function receives the colour and uses it (shading per colour)
};

class Sprite {
 public:
  // Draws the picture over (0, 0) - (width, height) of `cr`, in pixels with y down. The tint is
  // the draw colour for SpriteTint::Drawn sprites and white for the others.
  using DrawFunction = std::function<void(cairo_t* cr, double width, double height, const Color& tint)>;

  // A vector drawing with its natural size in pixels (its size when shown 1:1; also its aspect).
  static SpriteRef Vector(std::string name, double naturalWidth, double naturalHeight, DrawFunction draw,
                          SpriteTint tint = SpriteTint::Multiply);
  // A PNG file, read now: throws ImageFileError naming the file when it is missing or damaged.
  static SpriteRef FromPngFile(std::string name, const std::string& path);
  // PNG bytes from the resource loader; `origin` names them in an error.
  static SpriteRef FromPngData(std::string name, std::span<const unsigned char> data, const std::string& origin);

  const std::string& Name() const { return m_name; }
  double NaturalWidth() const { return m_naturalWidth; }
  double NaturalHeight() const { return m_naturalHeight; }
  double Aspect() const { return m_naturalHeight > 0 ? m_naturalWidth / m_naturalHeight : 1.0; }
  bool IsVector() const { return static_cast<bool>(m_draw); }
  SpriteTint TintMode() const { return m_tint; }
  // Natural pixels per world unit, for a renderer that sizes a sprite from the picture itself.
  double PixelsPerUnit() const { return m_pixelsPerUnit; }
  void SetPixelsPerUnit(double pixelsPerUnit);
  // Unique for the life of the process (never reused, unlike an address); keys the cache.
  std::uint64_t Id() const { return m_id; }

  // Draws the picture scaled to width × height at the origin of `cr` (the PNG with a smooth
  // filter, the vector drawing at that size). Multiply tints are applied by the cache, not here.
  void Render(cairo_t* cr, double width, double height, const Color& tint) const;

  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Only the factories above can make the key, so every sprite is made through them.
  class Key {
    friend class Sprite;
    Key() = default;
  };
  Sprite(Key, std::string name, double width, double height);

 private:

  std::string m_name;
  double m_naturalWidth;
  double m_naturalHeight;
  double m_pixelsPerUnit = 100.0;
  SpriteTint m_tint = SpriteTint::Multiply;
  std::uint64_t m_id;
  DrawFunction m_draw;    // vector sprites
  CairoSurface m_image;   // PNG sprites
};

}  // namespace vials
