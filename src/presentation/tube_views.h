#pragma once
// Tube views: one TubeModel on screen — a glass fitted to the level's capacity, one segment
// view per slot (slot 0 at the bottom), and a tap target that reports the tube as Selected.
// TubeViewLiquid draws liquid layers, TubeViewBalls balls; a scene uses one of them.
//
// Setup may run any number of times: each run re-fits the height view and restores every
// slot's visibility, position and colour from the model given. The view copies what it shows
// and keeps no reference to the model.

#include <vector>

#include "core/level_model.h"
#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "presentation/button_view.h"
#include "presentation/tube_height_views.h"
#include "presentation/tube_segment_views.h"

namespace vials {

class TubeViewBase : public Component {
 public:
  // the outermost object of the tube: the layout moves its node, destroying it removes the tube
  const Ref<SceneObject>& Root() const { return m_root; }
  void SetRoot(Ref<SceneObject> root) { m_root = std::move(root); }
  // the tap target
  const Ref<ButtonView>& Button() const { return m_button; }
  void SetButton(Ref<ButtonView> button) { m_button = std::move(button); }
  const Ref<TubeHeightViewBase>& HeightView() const { return m_heightView; }
  void SetHeightView(Ref<TubeHeightViewBase> view) { m_heightView = std::move(view); }
  // parent of the segment views; slot 0 sits at its origin
  const Ref<Node>& SegmentsRoot() const { return m_segmentsRoot; }
  void SetSegmentsRoot(Ref<Node> root) { m_segmentsRoot = std::move(root); }
  const Template<TubeSegmentViewBase>& SegmentTemplate() const { return m_segmentTemplate; }
  void SetSegmentTemplate(Template<TubeSegmentViewBase> segmentTemplate) { m_segmentTemplate = std::move(segmentTemplate); }
  // slots: the level's capacity, set before the first Setup
  int SegmentsCount() const { return m_segmentsCount; }
  void SetSegmentsCount(int count) { m_segmentsCount = count; }
  float SegmentHeight() const { return m_segmentHeight; }
  void SetSegmentHeight(float height) { m_segmentHeight = height; }
  // the point above the tube's mouth (pour targets, ball lift height, the burst)
  Node* Top() const { return m_topPivot.Get(); }
  void SetTop(Ref<Node> top) { m_topPivot = std::move(top); }

  // index = slot, from the bottom; made by the first Setup
  const std::vector<Ref<TubeSegmentViewBase>>& Segments() const { return m_segments; }
  // index of the shown tube in LevelModel::Tubes
  int ModelIndex() const { return m_modelIndex; }
  float Height() const { return m_segmentHeight * static_cast<float>(m_segmentsCount); }

  // Shows `model` as the tube at `index`. A null model is an argument-null error "model", a
  // negative index an argument-out-of-range error "index"; neither changes anything.
  void Setup(int index, const TubeModel* model);
  // Destroys the segment views, so that the next Setup makes SegmentsCount new ones: for a view
  // reused on a level of another capacity (the pour's proxies).
  void ResetSegments();

  // raised with this view when the tube is tapped
  Event<TubeViewBase*> Selected;

 protected:
  virtual void OnSetup(int index, const TubeModel& model);
  virtual void OnSetupSegment(const TubeModel& tubeModel, TubeSegmentViewBase& segmentView, int segmentIndex);
  virtual void OnButtonClicked(const PointerEventData& data);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Clicked handlers are bound to this entry, which dispatches to the virtual one.
  void HandleButtonClicked(const PointerEventData& data) { OnButtonClicked(data); }

  Ref<SceneObject> m_root;
  Ref<ButtonView> m_button;
  Ref<TubeHeightViewBase> m_heightView;
  Ref<Node> m_segmentsRoot;
  Template<TubeSegmentViewBase> m_segmentTemplate;
  int m_segmentsCount = 0;
  float m_segmentHeight = 1.0F;
  Ref<Node> m_topPivot;
  std::vector<Ref<TubeSegmentViewBase>> m_segments;
  int m_modelIndex = 0;
  Ref<ButtonView> m_subscribedButton;  // the button OnEnable subscribed to, so OnDisable leaves exactly that one
};

// Liquid layers: the highest slot comes first among the segments root's children, slot 0 last,
// so lower layers draw over the ones above them.
class TubeViewLiquid : public TubeViewBase {
 protected:
  void OnSetup(int index, const TubeModel& model) override;
};

class TubeViewBalls : public TubeViewBase {};

}  // namespace vials
