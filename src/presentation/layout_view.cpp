/*
 * Turns a flat list of nodes into centred rows. The public Setup settles the gap and the centre,
 * the private one walks the rows from the top down, and SetupHorizontal writes the local positions
 * of one row. Nothing watches the settings or the list, so a change to either shows only after
 * another Setup or Refresh.
 */
#include "presentation/layout_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.h"

namespace vials {

void LayoutView::Setup(const NodeList* targets) {
  // A row count below 1 would divide by zero; one cell per row is the nearest sound layout.
  const int perRow = std::max(1, m_itemPerRow);
  // Divided by the number of cells, not of gaps: a full row ends one spacing narrower than the
  // space available.
  const float spare = m_horizontalSpaceMax - m_itemWidth * static_cast<float>(perRow);
  // With the header's defaults six cells of width 1 use up all 6 units, so spare is 0 and the
  // fixed gap of 1 applies: the row is 11 wide.
  const float spacing = spare > 0.0F ? spare / static_cast<float>(perRow) : m_horizontalSpacing;
  if (targets == nullptr) throw ArgumentNullError("targets");
  const Node* root = m_root.Get();
  Setup(root != nullptr ? root->LocalPosition() : Vector3::Zero(), *targets, perRow, m_itemWidth, m_itemHeight,
        m_verticalSpacing, spacing, m_itemOffset);
}

void LayoutView::Setup(const Vector3& root, const NodeList& targets, int perRowCount, float width, float height,
                       float verticalSpacing, float horizontalSpacing, const Vector3& positionOffset) {
  const int count = static_cast<int>(targets.size());
  // Rounded up so that a short last row counts: 7 targets at 6 per row give 2 rows. An empty list
  // gives 0 and moves nothing.
  const auto rows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perRowCount)));
  if (rows <= 0) return;
  const float total = static_cast<float>(rows) * height + static_cast<float>(rows - 1) * verticalSpacing;
  // The middle of the top row. Two rows of height 1 with spacing 1 total 3, so they sit at root.y
  // + 1 and root.y - 1.
  Vector3 centre{root.x, root.y - height / 2.0F + total / 2.0F, root.z};
  for (int i = 0; i < rows; ++i) {
    const int start = i * perRowCount;
    const int n = std::min(perRowCount, count - start);
    SetupHorizontal(targets, centre, start, n, width, horizontalSpacing, positionOffset);
    centre.y -= height + verticalSpacing;
  }
}

void LayoutView::SetupHorizontal(const NodeList& targets, const Vector3& position, int start, int count, float width,
                                 float spacing, const Vector3& positionOffset) {
  const float rowWidth = static_cast<float>(count) * width + static_cast<float>(count - 1) * spacing;
  // The middle of the first cell, not its left edge: three cells of width 1 with gap 1 make a row
  // of 5 and stand at -2, 0 and 2 from the centre.
  const float x0 = position.x + width / 2.0F - rowWidth / 2.0F;
  for (int j = 0; j < count; ++j) {
    Node* target = targets[static_cast<std::size_t>(start + j)].Get();
    if (target == nullptr) continue;
    target->SetLocalPosition({positionOffset.x + (x0 + static_cast<float>(j) * (width + spacing)),
                              positionOffset.y + position.y, positionOffset.z + position.z});
  }
}

}  // namespace vials
