#pragma once
// Camera: the scene's orthographic camera, a component whose node's x and y are the centre of
// the view. The first enabled camera of a scene is its main camera.

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/render/camera.h"

namespace vials {

class Scene;

class Camera : public Component {
 public:
  // Half the visible world height.
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  const Color& BackgroundColor() const { return m_background; }
  void SetBackgroundColor(const Color& color) { m_background = color; }

  // The view for a frame of this size (the frame's pixel height is the camera's).
  OrthographicCamera View(int pixelWidth, int pixelHeight) const;
  // Pixel size of the frame last drawn or hit-tested through this camera.
  int PixelWidth() const { return m_pixelWidth; }
  int PixelHeight() const { return m_pixelHeight; }
  void SetPixelSize(int width, int height) {
    m_pixelWidth = width;
    m_pixelHeight = height;
  }

  // The scene's first live, enabled camera, or none.
  static Camera* Main(const Scene& scene);

 private:
  float m_orthographicSize = 5.0F;
  Color m_background{0.1F, 0.1F, 0.15F, 1.0F};
  int m_pixelWidth = 1080;
  int m_pixelHeight = 1920;
};

}  // namespace vials
