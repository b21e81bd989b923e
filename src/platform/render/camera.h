#pragma once
// Where the world and the UI land on the screen.
//
// Screen (pixel) coordinates have their origin at the top-left corner of the frame and y
// pointing down, as Cairo, SDL and PNG rows do. World and canvas coordinates have y pointing
// up; the transforms below flip it.

#include "platform/render/affine.h"

namespace vials {

// An orthographic camera looking along +z at the world's x-y plane: `orthographicSize` world
// units from the centre of the view to its top edge, so the frame's pixel height spans twice
// that. The camera does not rotate.
struct OrthographicCamera {
  Point2 position;               // world point at the centre of the view
  double orthographicSize = 5.0; // half the visible world height
  int pixelWidth = 1080;
  int pixelHeight = 1920;

  int PixelHeight() const { return pixelHeight; }
  int PixelWidth() const { return pixelWidth; }
  // Pixels per world unit, the same along both axes.
  double PixelsPerUnit() const;
  // World units visible across the width of the view.
  double WorldWidth() const;
  double WorldHeight() const { return 2.0 * orthographicSize; }

  Point2 WorldToScreen(Point2 world) const;
  Point2 ScreenToWorld(Point2 screen) const;
  // The same mappings as transforms, to compose with a node's world matrix.
  Affine WorldToScreenTransform() const;
  Affine ScreenToWorldTransform() const;
};

// A UI canvas drawn over the world, authored at a reference resolution (1080 × 1920) and
// scaled uniformly to the frame. `match` blends between fitting the width (0) and the height
// (1) as a logarithmic mix, so a canvas keeps its proportions on any screen. The canvas origin
// is its bottom-left corner, y up; its size in canvas units follows the frame's aspect.
struct CanvasScale {
  double scale = 1.0;   // pixels per canvas unit
  double width = 1080;  // canvas units across the frame
  double height = 1920;
  Affine canvasToScreen;

  static CanvasScale Fit(int pixelWidth, int pixelHeight, double referenceWidth = 1080,
                         double referenceHeight = 1920, double match = 0.5);

  Point2 ScreenToCanvas(Point2 screen) const;
};

}  // namespace vials
