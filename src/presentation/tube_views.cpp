/*
 * Builds a tube's slots on the first Setup and repaints them on later ones. Setup checks its
 * arguments, then the virtual OnSetup fits the height view, instantiates the slots if there are
 * none and runs OnSetupSegment on each; the liquid variant afterwards reorders the siblings.
 * Between OnEnable and OnDisable, taps travel from the button's Clicked through
 * HandleButtonClicked to Selected.
 */
#include "presentation/tube_views.h"

#include "platform/base/errors.h"

namespace vials {

void TubeViewBase::Setup(int index, const TubeModel* model) {
  if (model == nullptr) throw ArgumentNullError("model");
  if (index < 0) throw ArgumentOutOfRangeError("index");
  m_modelIndex = index;
  OnSetup(index, *model);
}

void TubeViewBase::ResetSegments() {
  for (const Ref<TubeSegmentViewBase>& segment : m_segments) {
    if (segment == nullptr) continue;
    // Destroying the outermost object takes the whole slot with it; a view without a root gives up
    // its own object instead.
    SceneObject* root = segment->Root().Get();
    (root != nullptr ? *root : segment->Object()).Destroy();
  }
  m_segments.clear();
}

void TubeViewBase::OnSetup(int /*index*/, const TubeModel& model) {
  if (TubeHeightViewBase* heightView = m_heightView.Get()) heightView->Setup(m_segmentHeight * static_cast<float>(m_segmentsCount));

  // The slots are made once; a later change of SegmentsCount neither adds nor removes any.
  if (m_segments.empty() && m_segmentsCount > 0 && m_segmentTemplate) {
    Node* parent = m_segmentsRoot.Get();
    for (int i = 0; i < m_segmentsCount; ++i) m_segments.emplace_back(GetScene().Instantiate(m_segmentTemplate, parent));
  }
  for (std::size_t i = 0; i < m_segments.size(); ++i) {
    if (TubeSegmentViewBase* segment = m_segments[i].Get()) OnSetupSegment(model, *segment, static_cast<int>(i));
  }
}

void TubeViewBase::OnSetupSegment(const TubeModel& tubeModel, TubeSegmentViewBase& segmentView, int segmentIndex) {
  // With four slots and a model of two segments, slots 0 and 1 are occupied while 2 and 3 are
  // hidden.
  const bool occupied = static_cast<std::size_t>(segmentIndex) < tubeModel.Segments().size();
  SceneObject* root = segmentView.Root().Get();
  if (root != nullptr) {
    root->SetActive(occupied);
    // Also puts back a segment view that an animation has moved.
    root->GetNode().SetLocalPosition({0.0F, m_segmentHeight * static_cast<float>(segmentIndex), 0.0F});
  }
  // An empty slot has no segment to index, so it keeps its last colour while hidden.
  if (occupied) segmentView.Setup(&tubeModel.Segments()[static_cast<std::size_t>(segmentIndex)]);
}

void TubeViewBase::OnButtonClicked(const PointerEventData& /*data*/) {
  if (Selected.HasHandlers()) Selected.Raise(this);
}

void TubeViewBase::OnEnable() {
  m_subscribedButton = m_button;
  if (ButtonView* button = m_subscribedButton.Get()) button->Clicked.Subscribe<&TubeViewBase::HandleButtonClicked>(this);
}

void TubeViewBase::OnDisable() {
  if (ButtonView* button = m_subscribedButton.Get()) button->Clicked.Unsubscribe<&TubeViewBase::HandleButtonClicked>(this);
  m_subscribedButton = nullptr;
}

void TubeViewLiquid::OnSetup(int index, const TubeModel& model) {
  TubeViewBase::OnSetup(index, model);
  // Each step moves one slot to the front, so walking 0, 1, 2 leaves the order 2, 1, 0.
  for (const Ref<TubeSegmentViewBase>& segment : Segments()) {
    SceneObject* root = segment ? segment->Root().Get() : nullptr;
    if (root != nullptr) root->GetNode().SetAsFirstSibling();
  }
}

}  // namespace vials
