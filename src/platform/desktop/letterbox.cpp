/*
 * Fit measures a window once, and the two conversions then turn pointer positions into pixels of a
 * picture covering the whole drawable, which Contains tests.
 */
#include "platform/desktop/letterbox.h"

#include <algorithm>

namespace vials {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // Sides of at least 1 keep the scale divisions below from dividing by zero.
  windowWidth = std::max(1, windowWidth);
  windowHeight = std::max(1, windowHeight);
  pixelWidth = std::max(1, pixelWidth);
  pixelHeight = std::max(1, pixelHeight);

  Letterbox box;
  box.m_pixelWidth = pixelWidth;
  box.m_pixelHeight = pixelHeight;
  // A window 400 units wide with an 800 pixel drawable gives 2, so x 100 becomes pixel 200.
  box.scaleX = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
  box.scaleY = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
  box.width = pixelWidth;
  box.height = pixelHeight;
  return box;
}

Vector2 Letterbox::WindowToFrame(float windowX, float windowY) const {
  return {windowX * scaleX - static_cast<float>(x), windowY * scaleY - static_cast<float>(y)};
}

Vector2 Letterbox::NormalizedToFrame(float fractionX, float fractionY) const {
  return {fractionX * static_cast<float>(m_pixelWidth) - static_cast<float>(x),
          fractionY * static_cast<float>(m_pixelHeight) - static_cast<float>(y)};
}

// The far edges are excluded: at width 800, 799.5 is inside and 800 is not.
bool Letterbox::Contains(const Vector2& framePixel) const {
  return framePixel.x >= 0.0F && framePixel.y >= 0.0F && framePixel.x < static_cast<float>(width) &&
         framePixel.y < static_cast<float>(height);
}

}  // namespace vials
