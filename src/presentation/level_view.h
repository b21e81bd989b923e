#pragma once
// LevelView: turns a LevelModel into one tube view per tube, cloned from the scene's tube
// template, and has the layout place them. It owns the views of exactly one level: each Setup
// destroys the previous ones. The index of a view in Tubes is its ModelIndex.

#include <functional>
#include <vector>

#include "core/level_model.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "presentation/layout_view.h"
#include "presentation/selection_control.h"
#include "presentation/tube_views.h"

namespace vials {

class LevelView : public Component {
 public:
  // parent of the tube views
  const Ref<Node>& TubesRoot() const { return m_tubesRoot; }
  void SetTubesRoot(Ref<Node> root) { m_tubesRoot = std::move(root); }
  const Template<TubeViewBase>& TubeTemplate() const { return m_tubeTemplate; }
  void SetTubeTemplate(Template<TubeViewBase> tubeTemplate) { m_tubeTemplate = std::move(tubeTemplate); }
  const Ref<vials::LayoutView>& LayoutView() const { return m_layoutView; }
  void SetLayoutView(Ref<vials::LayoutView> layout) { m_layoutView = std::move(layout); }
  // the tap handling over the views (the tube selection)
  const Ref<SelectionControl>& SelectionView() const { return m_selectionView; }
  void SetSelectionView(Ref<SelectionControl> selection) { m_selectionView = std::move(selection); }
  // height of one segment slot, in the tube's local units
  float SegmentsHeight() const { return m_segmentsHeight; }
  void SetSegmentsHeight(float height) { m_segmentsHeight = height; }
  // tubes per row when ItemRowCounts has no entry for the tube count
  int ItemRowCountMax() const { return m_itemRowCountMax; }
  void SetItemRowCountMax(int count) { m_itemRowCountMax = count; }
  // tubes per row, indexed by the number of tubes of the level
  std::vector<int>& ItemRowCounts() { return m_itemRowCounts; }
  const std::vector<int>& ItemRowCounts() const { return m_itemRowCounts; }

  // Chooses the rows for the screen before the views are placed: given the layout, the tube count
  // and the table's tubes per row, it may set other tubes per row and another span. None: the
  // table's rows.
  using Arranger = std::function<void(vials::LayoutView& layout, int count, int tablePerRow)>;
  void SetArranger(Arranger arranger) { m_arranger = std::move(arranger); }

  // the views of the current level, in model order
  const std::vector<Ref<TubeViewBase>>& Tubes() const { return m_tubes; }

  // Rebuilds every tube view for `model`; none is an argument-null error "model", thrown before
  // anything changes.
  void Setup(const LevelModel* model);

 private:
  // At least 1: the layout divides by it.
  int GetPerRowCount(int count) const;

  Ref<Node> m_tubesRoot;
  Template<TubeViewBase> m_tubeTemplate;
  Ref<vials::LayoutView> m_layoutView;
  Ref<SelectionControl> m_selectionView;
  float m_segmentsHeight = 1.0F;
  int m_itemRowCountMax = 6;
  std::vector<int> m_itemRowCounts;
  std::vector<Ref<TubeViewBase>> m_tubes;
  Arranger m_arranger;
};

}  // namespace vials
