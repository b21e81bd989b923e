#pragma once
// MeshRenderer draws a ball mesh: a shaded sphere sprite, `Diameter` world units across,
// coloured by its material. Reading Material() gives the renderer its own instance the first
// time, so one ball can be recoloured while the shared material stays untouched.

#include <memory>

#include "platform/base/color.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace vials {

struct Material {
  Color color = Color::White();
};

class MeshRenderer : public Renderer {
 public:
  // The mesh's picture (drawn with the material colour as its tint).
  const SpriteRef& Mesh() const { return m_mesh; }
  void SetMesh(SpriteRef mesh) { m_mesh = std::move(mesh); }
  float Diameter() const { return m_diameter; }
  void SetDiameter(float diameter) { m_diameter = diameter; }

  // The material shared with other renderers (the template's).
  const std::shared_ptr<Material>& SharedMaterial() const { return m_shared; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    m_shared = std::move(material);
    m_instance.reset();
  }
  // This renderer's own material instance, copied from the shared one on first use.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return m_instance != nullptr; }
  // The colour drawn: the instance's when there is one, else the shared material's.
  Color DrawnColor() const;

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  SpriteRef m_mesh;
  float m_diameter = 1.0F;
  std::shared_ptr<Material> m_shared = std::make_shared<Material>();
  std::unique_ptr<Material> m_instance;
};

}  // namespace vials
