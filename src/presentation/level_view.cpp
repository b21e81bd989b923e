#include "presentation/level_view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/errors.h"

namespace vials {

void LevelView::Setup(const LevelModel* model) {
  if (model == nullptr) throw ArgumentNullError("model");
  if (!m_tubeTemplate) throw std::logic_error("LevelView has no tube template");
  vials::LayoutView* layout = m_layoutView.Get();
  if (layout == nullptr) throw std::logic_error("LevelView has no layout view");

  // The selection lets go of the old views (and stops their animations) before they go.
  if (SelectionControl* selection = m_selectionView.Get()) selection->Disable();

  for (const Ref<TubeViewBase>& view : m_tubes) {
    if (view == nullptr) continue;
    SceneObject* root = view->Root().Get();
    (root != nullptr ? *root : view->Object()).Destroy();
  }
  m_tubes.clear();
  layout->Targets().clear();

  // Tube views have their origin at the tube's bottom: the offset centres each tube on its cell.
  layout->SetItemHeight(m_segmentsHeight * static_cast<float>(model->TubeSegmentsCount()));
  layout->SetItemOffset({0.0F, -layout->ItemHeight() / 2.0F, 0.0F});
  const int count = static_cast<int>(model->Tubes().size());
  layout->SetItemPerRow(GetPerRowCount(count));
  if (m_arranger) m_arranger(*layout, count, layout->ItemPerRow());

  for (std::size_t i = 0; i < model->Tubes().size(); ++i) {
    TubeViewBase* view = GetScene().Instantiate(m_tubeTemplate, m_tubesRoot.Get());
    // Every tube of a level has the level's capacity, whatever it holds.
    view->SetSegmentHeight(m_segmentsHeight);
    view->SetSegmentsCount(model->TubeSegmentsCount());
    view->Setup(static_cast<int>(i), &model->Tubes()[i]);
    SceneObject* root = view->Root().Get();
    layout->Targets().emplace_back(&(root != nullptr ? *root : view->Object()).GetNode());
    m_tubes.emplace_back(view);
  }

  layout->Setup(&layout->Targets());

  if (SelectionControl* selection = m_selectionView.Get()) selection->Enable();
}

int LevelView::GetPerRowCount(int count) const {
  const int perRow = count >= 0 && static_cast<std::size_t>(count) < m_itemRowCounts.size()
                         ? m_itemRowCounts[static_cast<std::size_t>(count)]
                         : m_itemRowCountMax;
  return std::max(1, perRow);
}

}  // namespace vials
