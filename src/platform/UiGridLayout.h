#pragma once
// Places the active children of its object on a grid, in child order, every frame (before
// presses are tested and before drawing). The first cell's centre is the object's own origin;
// the grid grows from there away from the start corner (UpperLeft: right and down). Children
// with a UiRect take the cell size.
#include <array>
#include <span>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

/// The corner the first cell sits in.
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
/// Which way the cells fill first: along rows (Horizontal) or down columns (Vertical).
enum class GridAxis { Horizontal, Vertical };
/// What constraintCount fixes: the number of columns or of rows.
enum class GridConstraint { FixedColumnCount, FixedRowCount };

/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(GridCorner) {
  static constexpr std::array<std::string_view, 4> names{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  return names;
}
/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(GridAxis) {
  static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
  return names;
}
/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(GridConstraint) {
  static constexpr std::array<std::string_view, 2> names{"FixedColumnCount", "FixedRowCount"};
  return names;
}

/// Lays out its object's active children on a grid of cells (canvas units).
class GridLayout : public Registered<GridLayout, Component> {
 public:
  static constexpr const char* kTypeName = "GridLayout";

  Vec2 cellSize{100.0f, 100.0f};  ///< canvas units (in the object's own scale)
  Vec2 spacing{0.0f, 0.0f};       ///< gap between cells (canvas units)
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::FixedColumnCount;
  int constraintCount = 1;  ///< columns or rows, at least 1

  /// The local position of the cell of child `index` among `count` placed children.
  Vec2 CellPosition(int index, int count) const;

  static void Describe(Fields<GridLayout>& f) {
    f.Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("startCorner", &GridLayout::startCorner)
        .Field("startAxis", &GridLayout::startAxis)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount);
  }
};

}  // namespace pd
