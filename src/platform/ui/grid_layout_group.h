#pragma once
// GridLayoutGroup: places the active children of its object in a grid of equal cells, row by
// row from the top-left corner, inside its rectangle less the padding. Each child's rectangle
// becomes one cell (anchored to the top-left corner, sized to the cell). The block of cells is
// placed in the padded area by the child alignment.
//
// Columns: with FixedColumnCount the given count; with FixedRowCount as many as the rows need;
// with Flexible as many as fit the padded width (at least one).
//
// It lays out in LateUpdate every frame (a handful of children; nothing is allocated), so
// children added, removed or resized during a frame are in place when the frame is drawn, and
// on demand through Layout().

#include "platform/scene/component.h"
#include "platform/base/math.h"

namespace vials {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

enum class ChildAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct Padding {
  float left = 0.0F;
  float right = 0.0F;
  float top = 0.0F;
  float bottom = 0.0F;
};

class GridLayoutGroup : public Component {
 public:
  const Vector2& CellSize() const { return m_cellSize; }
  void SetCellSize(const Vector2& size) { m_cellSize = size; }
  const Vector2& Spacing() const { return m_spacing; }
  void SetSpacing(const Vector2& spacing) { m_spacing = spacing; }
  const vials::Padding& GetPadding() const { return m_padding; }
  void SetPadding(const vials::Padding& padding) { m_padding = padding; }
  GridConstraint Constraint() const { return m_constraint; }
  // A count below 1 is an argument-out-of-range error.
  void SetConstraint(GridConstraint constraint, int count = 1);
  int ConstraintCount() const { return m_constraintCount; }
  ChildAlignment GetChildAlignment() const { return m_alignment; }
  void SetChildAlignment(ChildAlignment alignment) { m_alignment = alignment; }

  // Places the children now.
  void Layout();
  // Columns and rows for `childCount` children in the current rectangle.
  void GridShape(int childCount, int& columns, int& rows) const;
  // The size the grid needs for its active children, padding included.
  Vector2 PreferredSize() const;

 protected:
  void OnEnable() override { Layout(); }
  void LateUpdate() override { Layout(); }

 private:
  int ActiveChildCount() const;

  Vector2 m_cellSize{100, 100};
  Vector2 m_spacing;
  vials::Padding m_padding;
  GridConstraint m_constraint = GridConstraint::Flexible;
  int m_constraintCount = 2;
  ChildAlignment m_alignment = ChildAlignment::UpperLeft;
};

}  // namespace vials
