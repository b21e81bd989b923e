#pragma once
// Canvas: the root of a UI layer drawn over the world. It is authored at a reference
// resolution (1080 × 1920) and scaled uniformly to the frame; its own rectangle is resized to
// the frame's shape in canvas units every frame, so anchored children follow the screen.

#include <algorithm>

#include "platform/component.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace vials {

class Canvas : public Component, public CanvasSpace {
 public:
  static constexpr double REFERENCE_WIDTH = 1080;
  static constexpr double REFERENCE_HEIGHT = 1920;

  // Higher sort orders are drawn on top and hit first.
  int SortOrder() const { return m_sortOrder; }
  void SetSortOrder(int order) { m_sortOrder = order; }
  // 0: scale to fit the width, 1: the height; logarithmic blend between.
  double Match() const { return m_match; }
  void SetMatch(double match) { m_match = match; }

  // The placement for a frame of this size (lays the canvas out for it).
  Affine CanvasToPixels(int frameWidth, int frameHeight) override;
  int Layer() const override { return 1 + std::max(0, m_sortOrder + 1000); }
  // The scale of the last frame laid out.
  const CanvasScale& Scale() const { return m_scale; }

 private:
  int m_sortOrder = 0;
  double m_match = 0.5;
  CanvasScale m_scale;
};

}  // namespace vials
