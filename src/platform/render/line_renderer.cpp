/*
 * Packs the line's points, colours and width into one LineDraw command and appends it to the
 * caller's list.
 */
#include "platform/render/line_renderer.h"

#include "platform/scene/node.h"

namespace vials {

void LineRenderer::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  DrawCommand command;
  command.key = KeyFor(context);
  LineDraw line;
  line.transform = m_worldSpace ? context.toPixels : NodeToPixels(context, GetNode());
  line.from = {m_start.x, m_start.y};
  line.to = {m_end.x, m_end.y};
  line.fromColor = m_startColor;
  line.toColor = m_endColor;
  line.width = m_width;
  // With round caps, a line whose ends coincide still paints as a dot; the painter skips it
  // otherwise.
  line.roundCaps = true;
  command.shape = std::move(line);
  out.push_back(std::move(command));
}

}  // namespace vials
