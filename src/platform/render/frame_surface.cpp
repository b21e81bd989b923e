/*
 * Holds a frame's pixels in a Cairo image surface, either its own or laid over a caller's memory.
 * Both constructors check the sides before Cairo sees them, and the filling, reading and saving
 * methods all work on that one surface.
 */
#include "platform/render/frame_surface.h"

#include <cstdint>

#include "platform/base/errors.h"
#include "platform/render/image_file.h"

namespace vials {

FrameSurface::FrameSurface(int width, int height) : m_width(width), m_height(height) {
  if (width < 1 || width > MAX_SIDE) throw ArgumentOutOfRangeError("width");
  if (height < 1 || height > MAX_SIDE) throw ArgumentOutOfRangeError("height");
  m_surface = CairoSurface::CreateImage(width, height);
}

FrameSurface::FrameSurface(unsigned char* pixels, int width, int height, int stride) : m_width(width), m_height(height) {
  if (width < 1 || width > MAX_SIDE) throw ArgumentOutOfRangeError("width");
  if (height < 1 || height > MAX_SIDE) throw ArgumentOutOfRangeError("height");
  if (pixels == nullptr) throw ArgumentNullError("pixels");
  // The sides are checked first, so width * 4 cannot overflow. Cairo needs ARGB32 rows to start on
  // 4-byte boundaries.
  if (stride < width * 4 || stride % 4 != 0) throw ArgumentError("A row holds at least the width's pixels.", "stride");
  m_surface = CairoSurface::Adopt(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
}

void FrameSurface::Fill(const Color& color) {
  cairo_t* cr = cairo_create(m_surface.Get());
  // SOURCE replaces what is there, alpha included; the default OVER would blend a translucent
  // colour with the old picture.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_paint(cr);
  cairo_destroy(cr);
}

Color FrameSurface::PixelAt(int x, int y) const {
  if (x < 0 || x >= m_width) throw IndexOutOfRange("x");
  if (y < 0 || y >= m_height) throw IndexOutOfRange("y");
  // Cairo may still hold pending drawing, so it is flushed before the memory is read directly.
  cairo_surface_flush(m_surface.Get());
  const unsigned char* data = cairo_image_surface_get_data(m_surface.Get());
  const int stride = cairo_image_surface_get_stride(m_surface.Get());
  const std::uint32_t p =
      reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
  const float a = static_cast<float>(p >> 24) / 255.0F;
  if (a <= 0.0F) return Color::Clear();
  // Cairo stores colour multiplied by alpha, so it is divided out: 0x80800000 has alpha and red
  // both 128 / 255, which gives red 1. Zero alpha has returned already, which avoids dividing by
  // zero.
  auto channel = [&](int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255.0F / a; };
  return {channel(16), channel(8), channel(0), a};
}

void FrameSurface::WritePng(const std::string& path) const { WritePngFile(m_surface.Get(), path); }

}  // namespace vials
