#pragma once
// PathRenderer fills a polygon given in its node's space (y up) with a colour or a linear
// gradient: shapes that change from frame to frame, such as the liquid of a turning glass.

#include <cstdint>
#include <vector>

#include "platform/base/color.h"
#include "platform/render/renderer.h"

namespace vials {

class PathRenderer : public Renderer {
 public:
  const std::vector<Point2>& Points() const { return m_points; }
  // The outline, closed from the last point back to the first; fewer than three draw nothing.
  // An outline changed in this frame is drawn as moving (PathDraw::moving).
  void SetPoints(const std::vector<Point2>& points);
  const Color& FillColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  // A linear gradient from `from` to `to` (node space) through `stops`; no stops: the colour.
  void SetGradient(Point2 from, Point2 to, const std::vector<GradientStop>& stops) {
    m_gradientFrom = from;
    m_gradientTo = to;
    m_stops = stops;
  }
  const std::vector<GradientStop>& Stops() const { return m_stops; }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  std::vector<Point2> m_points;
  Color m_color = Color::White();
  Point2 m_gradientFrom;
  Point2 m_gradientTo;
  std::vector<GradientStop> m_stops;
  std::int64_t m_changedFrame = -1;  // the frame the outline last changed in
};

}  // namespace vials
