#pragma once
// The painter's own compositing of turned pictures, private to painter.cpp: a picture blended
// onto the frame through a turning matrix with bilinear sampling (an SSE2 path and a plain one),
// under a rounded mask reckoned in frame pixels.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/render/affine.h"
#include "platform/render/damage.h"
#include "platform/render/draw_command.h"

namespace vials {

// The frame-space box around the rectangle (x, y, w, h) of a local space: left, top, right, bottom.
std::array<double, 4> Extent(const Affine& t, double x, double y, double w, double h);

// Pixels of an ARGB32 image (premultiplied), rows `stride` pixels apart.
struct Pixels {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

std::optional<Pixels> PixelsOf(cairo_surface_t* surface);

// A mask in frame pixels: a rectangle of 2 halfWidth × 2 halfHeight about `centre` along the unit
// axes `across` and `up`, its two corners away from `up` rounded by `radius`. A pixel's share is
// reckoned from its centre's distance to the outline, as anti-aliasing an edge gives it.
struct RoundedMask {
  Point2 centre;
  Point2 across;
  Point2 up;
  double halfWidth = 0.0;
  double halfHeight = 0.0;
  double radius = 0.0;

  // 0 (outside) .. 256 (inside) at (qx, qy), the pixel centre along `across` and `up`.
  int Coverage(double qx, double qy) const {
    qx = std::abs(qx);
    const double outX = qx - halfWidth;
    const double outY = std::abs(qy) - halfHeight;
    const bool corner = qy < radius - halfHeight && qx > halfWidth - radius;
    if (outX <= -0.5 && outY <= -0.5 && !corner) return 256;
    if (outX >= 0.5 || outY >= 0.5) return 0;
    double distance = std::sqrt(std::max(outX, 0.0) * std::max(outX, 0.0) + std::max(outY, 0.0) * std::max(outY, 0.0)) +
                      std::min(std::max(outX, outY), 0.0);
    if (corner) {
      const double cx = qx - (halfWidth - radius);
      const double cy = qy - (radius - halfHeight);
      distance = std::max(distance, std::sqrt(cx * cx + cy * cy) - radius);
    }
    return static_cast<int>(std::lround(std::clamp(0.5 - distance, 0.0, 1.0) * 256.0));
  }
};

// The clip as such a mask; none when its transform shears it or its corners are not round in
// pixels (a mask squashed flatter than its corners): ClipPath draws those.
std::optional<RoundedMask> MaskOf(const ClipRect& clip);

// Composites `picture` over `target` within `area` through `matrix` (picture pixels to target
// pixels), sampled bilinearly at each target pixel's centre like Cairo's bilinear filter, with
// `alpha`, and only where `mask` (if any) covers. Cairo takes a general path for a turned
// picture, several times slower per pixel; and here the pixels depend on nothing but the
// matrix, whatever area a pass paints.
void BlendTurned(const Pixels& target, const PixelRect& area, const Pixels& picture, const Affine& matrix,
                 double alpha, const RoundedMask* mask);

}  // namespace vials
