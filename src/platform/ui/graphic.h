#pragma once
// Graphic: a renderer of the UI, drawn in its object's rectangle under a canvas. It has a
// colour (what the content sets and fades animate) and a tint (what a control's state sets:
// pressed, disabled), kept apart so that a fade and a state change never overwrite each other;
// the colour drawn is their product. A raycast target takes pointer hits in its rectangle.

#include <vector>

#include "platform/base/color.h"
#include "platform/input/ui_hit_target.h"
#include "platform/render/renderer.h"

namespace vials {

class RectNode;

class Graphic : public Renderer, public UiHitTarget {
 public:
  const vials::Color& Color() const { return m_color; }
  void SetColor(const vials::Color& color) { m_color = color; }
  float Alpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha; }

  // Set by the control that owns this graphic; white leaves the colour as it is.
  const vials::Color& Tint() const { return m_tint; }
  void SetTint(const vials::Color& tint) { m_tint = tint; }
  vials::Color DrawnColor() const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
  }

  // Hit by the pointer (even while fully transparent) when enabled and active.
  bool RaycastTarget() const override { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }

  // The object's rectangle (made on first use for an object created without one).
  RectNode& Rect() const;
  // Whether frame pixel `pixel` lies in the rectangle, the node's world placement composed with
  // `canvasToPixels` (the canvas's placement in the frame).
  bool ContainsPixel(const Affine& canvasToPixels, Point2 pixel) const override;

 private:
  vials::Color m_color = vials::Color::White();
  vials::Color m_tint = vials::Color::White();
  bool m_raycastTarget = true;
};

}  // namespace vials
