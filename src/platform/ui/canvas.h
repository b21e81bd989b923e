#pragma once
// Canvas: the root of a UI layer drawn over the world. It is authored at a reference
// resolution (1080 × 1920) and scaled uniformly to the frame; its own rectangle is resized to
// the frame's shape in canvas units every frame, so anchored children follow the screen.
//
// A world-space canvas instead keeps its node where it was put and shows its subtree through
// the main camera: its children are placed in world units (through the node's own scale), yet
// drawn and hit in the canvas's layer, over everything in the world. Things that point at world
// objects (a hint beside a tube) live there.

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace vials {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component, public CanvasSpace {
 public:
  static constexpr double REFERENCE_WIDTH = 1080;
  static constexpr double REFERENCE_HEIGHT = 1920;

  CanvasRenderMode RenderMode() const { return m_renderMode; }
  void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }

  // Higher sort orders are drawn on top and hit first.
  int SortOrder() const { return m_sortOrder; }
  void SetSortOrder(int order) { m_sortOrder = order; }
  // 0: scale to fit the width, 1: the height; logarithmic blend between.
  double Match() const { return m_match; }
  void SetMatch(double match) { m_match = match; }
  // Whether the controls drawn in it take the pointer. A canvas out of play (something over it
  // has the pointer) shows every control in it disabled and lets none react, whatever each
  // control's own state, which comes back with the canvas.
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable);

  // The placement for a frame of this size (lays a screen canvas out for it). A world-space
  // canvas without a camera in its scene is placed as the world would be: not at all.
  Affine CanvasToPixels(int frameWidth, int frameHeight) override;
  int Layer() const override { return 1 + std::max(0, m_sortOrder + 1000); }
  // The scale of the last frame laid out.
  const CanvasScale& Scale() const { return m_scale; }

 private:
  CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int m_sortOrder = 0;
  double m_match = 0.5;
  bool m_interactable = true;
  CanvasScale m_scale;
};

}  // namespace vials
