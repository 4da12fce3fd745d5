#include "engine/ui/GridLayouts.h"

#include <algorithm>
#include <vector>

#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "platform/UiCanvas.h"
#include "platform/UiGridLayout.h"

namespace pd {

Vec2 GridLayout::CellPosition(int index, int count) const {
  const int fixed = std::max(1, constraintCount);
  const int lines = std::max(1, (count + fixed - 1) / fixed);  // the other dimension
  const bool fixedColumns = constraint == GridConstraint::FixedColumnCount;
  const int columns = fixedColumns ? fixed : lines;
  const int rows = fixedColumns ? lines : fixed;
  const bool alongRows = startAxis == GridAxis::Horizontal;
  const int column = alongRows ? index % columns : index / rows;
  const int row = alongRows ? index / columns : index % rows;
  const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  const float x = static_cast<float>(column) * (cellSize.x + spacing.x);
  const float y = static_cast<float>(row) * (cellSize.y + spacing.y);
  return {fromRight ? -x : x, fromBottom ? y : -y};
}

}  // namespace pd

namespace pd::engine {
namespace {

// A grid, followed by one record per child it places (active, not on its way out), in order.
struct GridRecord {
  GridLayout* grid = nullptr;  // set on a grid's record
  Transform* cell = nullptr;   // set on a placed child's record
  UiRect* rect = nullptr;      // the placed child's UiRect, or nullptr
};

void GatherGrids(SceneObject& object, std::vector<GridRecord>& out) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  for (const auto& c : object.Components()) {
    auto* grid = ComponentCast<GridLayout>(c.get());
    if (!grid || !grid->Enabled()) continue;
    out.push_back({grid});
    for (SceneObject* child : object.Children())
      if (child->ActiveSelf() && !child->IsDestroyPending())
        out.push_back({nullptr, &child->GetTransform(), child->GetComponent<UiRect>()});
  }
  for (SceneObject* child : object.Children()) GatherGrids(*child, out);
}

// Places the `count` children recorded after a grid's record.
void Place(const GridLayout& grid, const GridRecord* cells, int count) {
  for (int i = 0; i < count; ++i) {
    const GridRecord& cell = cells[i];
    const Vec2 at = grid.CellPosition(i, count);
    const Vec3 now = cell.cell->LocalPosition();
    if (now.x != at.x || now.y != at.y) cell.cell->SetLocalPosition({at.x, at.y, now.z});
    if (cell.rect) cell.rect->size = grid.cellSize;
  }
}

}  // namespace

void ApplyGridLayouts() {
  if (!World::Exists()) return;
  static TreeList<GridRecord> grids;  // run-wide: input, drawing and clicks lay out the same grids
  const std::vector<GridRecord>& records =
      grids.Refresh([](SceneObject& root, std::vector<GridRecord>& out) { GatherGrids(root, out); });
  for (std::size_t i = 0; i < records.size();) {
    std::size_t end = i + 1;
    while (end < records.size() && !records[end].grid) ++end;
    Place(*records[i].grid, records.data() + i + 1, static_cast<int>(end - i - 1));
    i = end;
  }
}

}  // namespace pd::engine
