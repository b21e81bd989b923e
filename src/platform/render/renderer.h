#pragma once
// Renderer: a component that has something to draw. Each frame the scene drawer walks the
// scene depth first and asks every active renderer for its draw commands, handing it where its
// space lands on the frame (the camera for the world, a canvas's scale for UI).

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/render/affine.h"
#include "platform/render/draw_command.h"

namespace vials {

class Node;

// What a renderer needs to place its commands.
struct DrawContext {
  Affine toPixels;                  // world (or canvas) space to frame pixels
  int layer = 0;                    // 0: the world; canvases above
  std::int64_t hierarchyOrder = 0;  // depth-first position of the renderer's node
  int frameWidth = 0;
  int frameHeight = 0;
};

// A node's world matrix flattened to the x-y plane.
Affine ToAffine(const Matrix4x4& matrix);
// The node's local space to frame pixels.
Affine NodeToPixels(const DrawContext& context, const Node& node);

class Renderer : public Component {
 public:
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // Appends this frame's commands; called only while the renderer is active and enabled.
  virtual void Collect(const DrawContext& context, std::vector<DrawCommand>& out) = 0;

 protected:
  // The sort key of a command of this renderer's node.
  SortKey KeyFor(const DrawContext& context) const;

 private:
  int m_sortingOrder = 0;
};

// A component that turns the subtree below it into a UI layer (the Canvas). The drawer asks
// it for the layer's placement when it meets it.
class CanvasSpace {
 public:
  // Also lays the canvas out for a frame of this size (its rectangle follows the frame).
  virtual Affine CanvasToPixels(int frameWidth, int frameHeight) = 0;
  virtual int Layer() const = 0;  // 1 or more: drawn over the world, higher on top

 protected:
  ~CanvasSpace() = default;
};

}  // namespace vials
