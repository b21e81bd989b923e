/*
 * Turns the label into one draw command holding its text, style, box and transform, or none when
 * the text is empty or fully transparent.
 */
#include "platform/ui/text.h"

#include "platform/scene/node.h"

namespace vials {

void Text::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  const vials::Color color = DrawnColor();
  if (m_text.empty() || !(color.a > 0.0F)) return;
  const RectNode& rect = Rect();
  const Vector2 size = rect.Size();
  DrawCommand& command = out.emplace_back();
  command.key = KeyFor(context);
  TextDraw& draw = command.shape.emplace<TextDraw>();
  draw.transform = NodeToPixels(context, GetNode());
  draw.text = m_text;
  draw.style = m_style;
  // Must follow the style copy, which would otherwise overwrite the graphic's colour.
  draw.style.color = color;
  draw.width = size.x;
  draw.height = size.y;
  draw.pivot = {rect.Pivot().x, rect.Pivot().y};
}

}  // namespace vials
