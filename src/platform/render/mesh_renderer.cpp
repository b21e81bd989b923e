/*
 * Queues the ball as a square sprite tinted by its own material or the shared one.
 */
#include "platform/render/mesh_renderer.h"

namespace vials {

Material& MeshRenderer::GetMaterial() {
  // Later colour changes to the shared material no longer reach this renderer, until
  // SetSharedMaterial drops the copy.
  if (!m_instance) m_instance = std::make_unique<Material>(m_shared ? *m_shared : Material{});
  return *m_instance;
}

Color MeshRenderer::DrawnColor() const {
  // Reads without creating an instance, so drawing never detaches the ball from its shared
  // material.
  if (m_instance) return m_instance->color;
  return m_shared ? m_shared->color : Color::White();
}

void MeshRenderer::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  if (!m_mesh) return;
  DrawCommand command;
  command.key = KeyFor(context);
  SpriteDraw draw;
  draw.sprite = m_mesh;
  draw.transform = NodeToPixels(context, GetNode());
  draw.width = m_diameter;
  draw.height = m_diameter;
  draw.color = DrawnColor();
  command.shape = std::move(draw);
  out.push_back(std::move(command));
}

}  // namespace vials
