#pragma once
// Where the picture sits in a window of any shape: it fills the whole drawable, whatever its
// shape (the scene lays itself out for the frame it is given: the background to the edges, the
// controls in the corners, the board in the space they leave). 9:16 is only the shape of a new
// window. Pointer positions arrive in the window's own units (points, which differ from pixels
// on high-density screens) and leave in frame pixels, origin at the picture's top-left corner.

#include "platform/base/math.h"

namespace vials {

struct Letterbox {
  static constexpr int ASPECT_WIDTH = 9;
  static constexpr int ASPECT_HEIGHT = 16;

  // the picture, in drawable pixels (all of them)
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  // drawable pixels per window unit, across and down
  float scaleX = 1.0F;
  float scaleY = 1.0F;

  // The picture for a window `windowWidth` × `windowHeight` units whose drawable is
  // `pixelWidth` × `pixelHeight` pixels. Sides below 1 count as 1.
  static Letterbox Fit(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // A point in window units, in frame pixels (outside the picture when it lies off the window).
  Vector2 WindowToFrame(float windowX, float windowY) const;
  // The same for a point given as fractions 0..1 of the window (touch positions).
  Vector2 NormalizedToFrame(float fractionX, float fractionY) const;
  bool Contains(const Vector2& framePixel) const;

 private:
  int m_pixelWidth = 1;
  int m_pixelHeight = 1;
};

}  // namespace vials
