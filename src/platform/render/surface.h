#pragma once
// Shared ownership of a Cairo surface: copying takes a reference, destruction drops one. A
// cached rasterisation handed to the painter stays valid even if the cache evicts it meanwhile.

#include <cstddef>
#include <utility>

#include <cairo.h>

namespace vials {

class CairoSurface {
 public:
  CairoSurface() = default;
  // Takes over the one reference the caller holds (as returned by cairo_*_create).
  static CairoSurface Adopt(cairo_surface_t* surface) { return CairoSurface(surface); }
  // Takes a reference of its own.
  static CairoSurface Share(cairo_surface_t* surface) {
    return CairoSurface(surface != nullptr ? cairo_surface_reference(surface) : nullptr);
  }
  // A new transparent ARGB32 image surface (premultiplied alpha).
  static CairoSurface CreateImage(int width, int height) {
    return Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  }

  CairoSurface(const CairoSurface& other) : m_surface(other.m_surface) {
    if (m_surface != nullptr) cairo_surface_reference(m_surface);
  }
  CairoSurface(CairoSurface&& other) noexcept : m_surface(other.m_surface) { other.m_surface = nullptr; }
  CairoSurface& operator=(CairoSurface other) noexcept {
    std::swap(m_surface, other.m_surface);
    return *this;
  }
  ~CairoSurface() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
  }

  cairo_surface_t* Get() const { return m_surface; }
  explicit operator bool() const { return m_surface != nullptr; }
  bool Ok() const { return m_surface != nullptr && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }

  // Image surfaces only; 0 for none.
  int Width() const { return Ok() ? cairo_image_surface_get_width(m_surface) : 0; }
  int Height() const { return Ok() ? cairo_image_surface_get_height(m_surface) : 0; }
  std::size_t Bytes() const {
    return Ok() ? static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface)) *
                      static_cast<std::size_t>(Height())
                : 0;
  }

 private:
  explicit CairoSurface(cairo_surface_t* surface) : m_surface(surface) {}

  cairo_surface_t* m_surface = nullptr;
};

}  // namespace vials
