#pragma once
// TubeHeightController: stretches a tube drawn on a canvas by a segment count, relative to the
// four-segment tube it was drawn for. Every call adds to the previous ones. Nothing in the game
// calls it; it is kept for canvas-based tube pictures.

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/scene/scene_object.h"

namespace vials {

class TubeHeightController : public Component {
 public:
  static constexpr int DEFAULT_SEGMENTS_COUNT = 4;

  // the point above the tube
  const Ref<SceneObject>& TopPivot() const { return m_topPivot; }
  void SetTopPivot(Ref<SceneObject> pivot) { m_topPivot = std::move(pivot); }
  // a node with a rectangle (the tube's canvas)
  const Ref<Node>& TubeCanvasTransform() const { return m_tubeCanvasTransform; }
  void SetTubeCanvasTransform(Ref<Node> node) { m_tubeCanvasTransform = std::move(node); }

  void UpdateSize(int segmentsCount);

 private:
  static constexpr float TUBE_HEIGHT_DELTA = 25.0F;
  static constexpr float TUBE_Y_DELTA = 0.03125F;

  void UpdateCanvas(int segmentsCount);
  void UpdateTopPivot(int segmentsCount);

  Ref<SceneObject> m_topPivot;
  Ref<Node> m_tubeCanvasTransform;
};

}  // namespace vials
