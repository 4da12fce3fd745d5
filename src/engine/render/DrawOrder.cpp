#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <tuple>

namespace pd::engine {

void OrderSpritesAndTrails(const DrawList& list, std::vector<LayeredItem>& out) {
  out.clear();
  for (std::size_t i = 0; i < list.sprites.size(); ++i) out.push_back({LayeredItem::Kind::Sprite, i});
  for (std::size_t i = 0; i < list.trails.size(); ++i) out.push_back({LayeredItem::Kind::Trail, i});
  const auto order = [&](const LayeredItem& item) {
    return item.kind == LayeredItem::Kind::Sprite ? list.sprites[item.index].sortingOrder
                                                  : list.trails[item.index].sortingOrder;
  };
  // Every key is distinct, so a plain sort is stable here and needs no scratch buffer.
  std::sort(out.begin(), out.end(), [&](const LayeredItem& a, const LayeredItem& b) {
    return std::tuple(order(a), a.kind, a.index) < std::tuple(order(b), b.kind, b.index);
  });
}

}  // namespace pd::engine
