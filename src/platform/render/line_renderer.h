#pragma once
// LineRenderer draws a straight line between two points of its node's space, with a colour
// gradient from start to end (the liquid stream of a pour).

#include "platform/base/color.h"
#include "platform/render/renderer.h"

namespace vials {

class LineRenderer : public Renderer {
 public:
  const Vector3& Position(int index) const { return index == 0 ? m_start : m_end; }
  void SetPosition(int index, const Vector3& position) { (index == 0 ? m_start : m_end) = position; }
  const Color& StartColor() const { return m_startColor; }
  void SetStartColor(const Color& color) { m_startColor = color; }
  const Color& EndColor() const { return m_endColor; }
  void SetEndColor(const Color& color) { m_endColor = color; }
  float Width() const { return m_width; }
  void SetWidth(float width) { m_width = width; }
  // Points in world space (true) or in the node's space.
  void SetUseWorldSpace(bool world) { m_worldSpace = world; }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  Vector3 m_start;
  Vector3 m_end;
  Color m_startColor = Color::White();
  Color m_endColor = Color::White();
  float m_width = 0.1F;
  bool m_worldSpace = true;
};

}  // namespace vials
