/*
 * Converts points between pixels and world or canvas units. Both world directions start from
 * PixelsPerUnit, whose zero for a non-positive size tells ScreenToWorld not to divide.
 * ScreenToCanvas depends on the scale and height that Fit stored, so the two must belong to the
 * same frame size.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace vials {

double OrthographicCamera::PixelsPerUnit() const {
  return orthographicSize > 0.0 ? pixelHeight / (2.0 * orthographicSize) : 0.0;
}

double OrthographicCamera::WorldWidth() const {
  return pixelHeight > 0 ? WorldHeight() * pixelWidth / pixelHeight : 0.0;
}

Point2 OrthographicCamera::WorldToScreen(Point2 world) const { return WorldToScreenTransform().Apply(world); }

Point2 OrthographicCamera::ScreenToWorld(Point2 screen) const {
  const double ppu = PixelsPerUnit();
  if (ppu <= 0.0) return position;
  return {position.x + (screen.x - pixelWidth * 0.5) / ppu, position.y - (screen.y - pixelHeight * 0.5) / ppu};
}

Affine OrthographicCamera::WorldToScreenTransform() const {
  const double ppu = PixelsPerUnit();
  // With the defaults, 1920 / (2 * 5) gives 192 pixels a unit, so with the camera at the origin
  // world (1, 1) lands at pixel (540 + 192, 960 - 192) = (732, 768).
  return {ppu, 0, 0, -ppu, pixelWidth * 0.5 - ppu * position.x, pixelHeight * 0.5 + ppu * position.y};
}

Affine OrthographicCamera::ScreenToWorldTransform() const {
  return WorldToScreenTransform().Inverse().value_or(Affine::Translation(position.x, position.y));
}

CanvasScale CanvasScale::Fit(int pixelWidth, int pixelHeight, double referenceWidth, double referenceHeight,
                             double match) {
  CanvasScale result;
  if (pixelWidth <= 0 || pixelHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return result;
  const double m = std::clamp(match, 0.0, 1.0);
  const double byWidth = std::log2(pixelWidth / referenceWidth);
  const double byHeight = std::log2(pixelHeight / referenceHeight);
  // A 2160 × 1920 frame has logarithms 1 and 0 against the default reference; the half-way mix
  // gives 2^0.5, about 1.41.
  result.scale = std::exp2(byWidth + (byHeight - byWidth) * m);
  result.width = pixelWidth / result.scale;
  result.height = pixelHeight / result.scale;
  result.canvasToScreen = {result.scale, 0, 0, -result.scale, 0, static_cast<double>(pixelHeight)};
  return result;
}

Point2 CanvasScale::ScreenToCanvas(Point2 screen) const {
  return {screen.x / scale, height - screen.y / scale};
}

}  // namespace vials
