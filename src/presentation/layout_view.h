#pragma once
// LayoutView: places nodes (the tube views' roots) in rows. Rows are filled left to right, top
// row first, in the order of the list; every row, a short last one included, is centred
// horizontally on Root, and the block of rows is centred vertically on it. Positions are set as
// local positions, so Root and the targets are expected to share one parent space.

#include <vector>

#include "platform/scene/component.h"
#include "platform/base/math.h"
#include "platform/scene/node.h"
#include "platform/base/ref.h"

namespace vials {

class LayoutView : public Component {
 public:
  using NodeList = std::vector<Ref<Node>>;

  // its local position is the centre of the grid (the origin while unset)
  const Ref<Node>& Root() const { return m_root; }
  void SetRoot(Ref<Node> root) { m_root = std::move(root); }
  float ItemWidth() const { return m_itemWidth; }
  void SetItemWidth(float width) { m_itemWidth = width; }
  float ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(float height) { m_itemHeight = height; }
  // added to every placed position
  const Vector3& ItemOffset() const { return m_itemOffset; }
  void SetItemOffset(const Vector3& offset) { m_itemOffset = offset; }
  // the gap between cells when a full row does not fit into HorizontalSpaceMax
  float HorizontalSpacing() const { return m_horizontalSpacing; }
  void SetHorizontalSpacing(float spacing) { m_horizontalSpacing = spacing; }
  float HorizontalSpaceMax() const { return m_horizontalSpaceMax; }
  void SetHorizontalSpaceMax(float space) { m_horizontalSpaceMax = space; }
  float VerticalSpacing() const { return m_verticalSpacing; }
  void SetVerticalSpacing(float spacing) { m_verticalSpacing = spacing; }
  // cells per row; a value below 1 lays out one cell per row
  int ItemPerRow() const { return m_itemPerRow; }
  void SetItemPerRow(int count) { m_itemPerRow = count; }

  // the nodes to place, in placement order
  NodeList& Targets() { return m_targets; }
  const NodeList& Targets() const { return m_targets; }

  // Places `targets` with the current settings; none is an argument-null error "targets".
  // Destroyed targets keep their cell and are skipped.
  void Setup(const NodeList* targets);
  void Refresh() { Setup(&m_targets); }

 private:
  void Setup(const Vector3& root, const NodeList& targets, int perRowCount, float width, float height,
             float verticalSpacing, float horizontalSpacing, const Vector3& positionOffset);
  static void SetupHorizontal(const NodeList& targets, const Vector3& position, int start, int count, float width,
                              float spacing, const Vector3& positionOffset);

  Ref<Node> m_root;
  float m_itemWidth = 1.0F;
  float m_itemHeight = 1.0F;
  Vector3 m_itemOffset;
  float m_horizontalSpacing = 1.0F;
  float m_horizontalSpaceMax = 6.0F;
  float m_verticalSpacing = 1.0F;
  int m_itemPerRow = 6;
  NodeList m_targets;
};

}  // namespace vials
