#pragma once
// The order sprites and trails are drawn in: they share one sorting order.
#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"

namespace pd::engine {

/// A sprite or a trail of a DrawList, by kind and index.
struct LayeredItem {
  enum class Kind { Sprite, Trail };
  Kind kind = Kind::Sprite;
  std::size_t index = 0;

  constexpr bool operator==(const LayeredItem&) const = default;
};

/// Replaces out with the list's sprites and trails, back to front: by sorting order, then
/// sprites before trails, then in list order.
void OrderSpritesAndTrails(const DrawList& list, std::vector<LayeredItem>& out);

}  // namespace pd::engine
