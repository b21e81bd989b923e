/*
 * Holds a polygon and its fill, and turns them into one path command per collection, marked moving
 * if the points changed that frame.
 */
#include "platform/render/path_renderer.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/time.h"

namespace vials {

void PathRenderer::SetPoints(const std::vector<Point2>& points) {
  // Sizes go first: this std::equal reads as many of m_points as `points` holds, past the end if
  // fewer.
  const bool same = points.size() == m_points.size() &&
                    std::equal(points.begin(), points.end(), m_points.begin(),
                               [](const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; });
  // Leaves m_changedFrame alone, so an equal outline set every frame is not drawn as moving.
  if (same) return;
  m_points = points;
  m_changedFrame = Time::FrameCount();
}

void PathRenderer::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  if (m_points.size() < 3) return;
  DrawCommand command;
  command.key = KeyFor(context);
  PathDraw path;
  path.transform = NodeToPixels(context, GetNode());
  path.points = m_points;
  path.color = m_color;
  path.gradientFrom = m_gradientFrom;
  path.gradientTo = m_gradientTo;
  path.stops = m_stops;
  path.moving = m_changedFrame == Time::FrameCount();
  command.shape = std::move(path);
  out.push_back(std::move(command));
}

}  // namespace vials
