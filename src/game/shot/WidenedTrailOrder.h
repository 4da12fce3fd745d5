#pragma once
// Where a trail widened at a win is drawn: above the backdrop's washes (order 0), beneath the
// canvas objects' shadows and bursts (2) and the objects themselves (3), so the broad strokes
// lie under the painted objects instead of burying them.

namespace pindrelle {

inline constexpr int kWidenedTrailOrder = 1;

}  // namespace pindrelle
