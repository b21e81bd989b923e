#pragma once
// The picture of one frame: an ARGB32 Cairo image surface, 1080 × 1920 unless told otherwise.
// The headless backend paints into it for screenshots; the desktop backend paints into one over
// the window's own pixels where it can, and otherwise into its own and uploads it.

#include <string>

#include "platform/base/color.h"
#include "platform/render/surface.h"

namespace vials {

class FrameSurface {
 public:
  static constexpr int DEFAULT_WIDTH = 1080;
  static constexpr int DEFAULT_HEIGHT = 1920;
  static constexpr int MAX_SIDE = 16384;

  // Throws ArgumentOutOfRangeError for a side below 1 or above MAX_SIDE.
  explicit FrameSurface(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
  // A frame over 32-bit pixels that someone else owns (a window's surface), `stride` bytes a
  // row; they must outlive it. Throws as above, and ArgumentError for a stride too small.
  FrameSurface(unsigned char* pixels, int width, int height, int stride);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  cairo_surface_t* Surface() const { return m_surface.Get(); }

  void Fill(const Color& color);
  // The colour at a pixel, not premultiplied; IndexOutOfRange outside the frame.
  Color PixelAt(int x, int y) const;
  // Throws ImageFileError naming the path when it cannot be written.
  void WritePng(const std::string& path) const;

 private:
  int m_width;
  int m_height;
  CairoSurface m_surface;
};

}  // namespace vials
