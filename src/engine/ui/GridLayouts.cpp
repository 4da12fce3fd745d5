#include "engine/ui/GridLayouts.h"

#include <algorithm>
#include <vector>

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

void Place(const GridLayout& grid) {
  std::vector<SceneObject*> placed;
  for (SceneObject* child : grid.Object().Children())
    if (child->ActiveSelf() && !child->IsDestroyPending()) placed.push_back(child);
  const int count = static_cast<int>(placed.size());
  for (int i = 0; i < count; ++i) {
    Transform& t = placed[static_cast<size_t>(i)]->GetTransform();
    const Vec2 cell = grid.CellPosition(i, count);
    const Vec3 now = t.LocalPosition();
    if (now.x != cell.x || now.y != cell.y) t.SetLocalPosition({cell.x, cell.y, now.z});
    if (UiRect* rect = placed[static_cast<size_t>(i)]->GetComponent<UiRect>()) rect->size = grid.cellSize;
  }
}

void CollectGrids(SceneObject& object, std::vector<GridLayout*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  for (const auto& c : object.Components())
    if (auto* grid = ComponentCast<GridLayout>(c.get()); grid && grid->Enabled()) out.push_back(grid);
  for (SceneObject* child : object.Children()) CollectGrids(*child, out);
}

}  // namespace

void ApplyGridLayouts() {
  if (!World::Exists()) return;
  std::vector<GridLayout*> grids;
  for (SceneObject* root : World::Get().LiveRoots()) CollectGrids(*root, grids);
  for (const GridLayout* grid : grids) Place(*grid);
}

}  // namespace pd::engine
