#pragma once
// UiHitTarget: a rectangle under a canvas that the pointer can hit. The UI's graphics implement
// it, so the dispatcher hit-tests the interface without knowing the widget kit built on top of
// input.

#include "platform/render/affine.h"

namespace vials {

class UiHitTarget {
 public:
  // Hit by the pointer (even while fully transparent) when enabled and active.
  virtual bool RaycastTarget() const = 0;
  // Whether frame pixel `pixel` lies in the target, its world placement composed with
  // `canvasToPixels` (the canvas's placement in the frame).
  virtual bool ContainsPixel(const Affine& canvasToPixels, Point2 pixel) const = 0;

 protected:
  ~UiHitTarget() = default;
};

}  // namespace vials
