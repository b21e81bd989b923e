#include "platform/render/path_renderer.h"

#include "platform/scene/node.h"

namespace vials {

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
  command.shape = std::move(path);
  out.push_back(std::move(command));
}

}  // namespace vials
