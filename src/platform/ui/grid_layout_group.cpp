/*
 * Arranges active children that have a rectangle into equal cells. GridShape turns a child count
 * into columns and rows, and both PreferredSize and Layout build on it, so the reported size and
 * the actual placement agree. Layout then aligns the whole block in the padded area and walks the
 * children in order, overwriting their anchors, size and position but keeping their pivots.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace vials {

void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
  if (count < 1) throw ArgumentOutOfRangeError("count");
  m_constraint = constraint;
  m_constraintCount = count;
}

int GridLayoutGroup::ActiveChildCount() const {
  int count = 0;
  for (const Node* child : GetNode().Children()) {
    if (child->Object().ActiveSelf() && child->AsRect() != nullptr) ++count;
  }
  return count;
}

void GridLayoutGroup::GridShape(int childCount, int& columns, int& rows) const {
  columns = 1;
  rows = 1;
  if (childCount <= 0) {
    rows = 0;
    return;
  }
  switch (m_constraint) {
    case GridConstraint::FixedColumnCount:
      columns = m_constraintCount;
      break;
    case GridConstraint::FixedRowCount:
      // Rounds up, which makes the count an upper limit on rows: 4 children with a count of 3 give
      // 2 columns and so 2 rows.
      columns = (childCount + m_constraintCount - 1) / m_constraintCount;
      break;
    case GridConstraint::Flexible: {
      const RectNode* rect = GetNode().AsRect();
      const float width = rect != nullptr ? rect->Size().x - m_padding.left - m_padding.right : 0.0F;
      const float step = m_cellSize.x + m_spacing.x;
      // One more cell fits when the width also holds the cell without its trailing spacing.
      columns = step > 0.0F ? static_cast<int>(std::floor((width + m_spacing.x + 0.001F) / step)) : childCount;
      columns = std::clamp(columns, 1, childCount);
      break;
    }
  }
  // Unused columns are dropped, so 2 children under a fixed count of 4 are aligned as a block two
  // cells wide.
  columns = std::min(columns, childCount);
  rows = (childCount + columns - 1) / columns;
}

Vector2 GridLayoutGroup::PreferredSize() const {
  int columns = 0;
  int rows = 0;
  GridShape(ActiveChildCount(), columns, rows);
  const auto span = [](int cells, float cell, float spacing) {
    // Without the zero case an empty grid would subtract one spacing from the padding.
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * spacing : 0.0F;
  };
  return {span(columns, m_cellSize.x, m_spacing.x) + m_padding.left + m_padding.right,
          span(rows, m_cellSize.y, m_spacing.y) + m_padding.top + m_padding.bottom};
}

void GridLayoutGroup::Layout() {
  const RectNode* own = GetNode().AsRect();
  if (own == nullptr) return;
  const int count = ActiveChildCount();
  if (count == 0) return;
  int columns = 0;
  int rows = 0;
  GridShape(count, columns, rows);

  const Vector2 size = own->Size();
  const Vector2 block{static_cast<float>(columns) * m_cellSize.x + static_cast<float>(columns - 1) * m_spacing.x,
                      static_cast<float>(rows) * m_cellSize.y + static_cast<float>(rows - 1) * m_spacing.y};
  // Goes negative when the block is larger than the padded area; centred blocks then overflow both
  // sides equally.
  const Vector2 room{size.x - m_padding.left - m_padding.right - block.x,
                     size.y - m_padding.top - m_padding.bottom - block.y};
  // Relies on the enumerator order of ChildAlignment, three per row: MiddleRight is 5, giving 5 %
  // 3 = 2 (factor 1) across and 5 / 3 = 1 (factor 0.5) down.
  const int alignment = static_cast<int>(m_alignment);
  const float alongX = static_cast<float>(alignment % 3) * 0.5F;  // left, centre, right
  const float alongY = static_cast<float>(alignment / 3) * 0.5F;  // upper, middle, lower
  const float left = m_padding.left + room.x * alongX;
  const float top = m_padding.top + room.y * alongY;

  int index = 0;
  for (Node* child : GetNode().Children()) {
    RectNode* rect = child->AsRect();
    // Has to match the test in ActiveChildCount, or the indices would not fit the computed shape.
    if (!child->Object().ActiveSelf() || rect == nullptr) continue;
    const int column = index % columns;
    const int row = index / columns;
    ++index;
    const float x = left + static_cast<float>(column) * (m_cellSize.x + m_spacing.x);
    const float y = top + static_cast<float>(row) * (m_cellSize.y + m_spacing.y);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetSizeDelta(m_cellSize);
    const Vector2& pivot = rect->Pivot();
    // The position is that of the pivot, and y is negated because it is measured down from the
    // top. A centred pivot in a 100-unit cell at the corner gives (50, -50).
    rect->SetAnchoredPosition({x + pivot.x * m_cellSize.x, -(y + (1.0F - pivot.y) * m_cellSize.y)});
  }
}

}  // namespace vials
