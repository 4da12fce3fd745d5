#pragma once
// Partial fills of a shape outline for progress bars and timers, in the shape's own frame
// (pixels around the origin, y up).
#include <span>
#include <vector>

#include "platform/Math.h"

namespace pd::engine {

/// Replaces out with the part of a convex or origin-centred closed outline left of x = limit.
void ClipLeftOf(std::span<const Vec2> outline, float limit, std::vector<Vec2>& out);

/// Replaces out with the pie wedge of a closed outline that is star-shaped about the origin,
/// from 12 o'clock clockwise over amount (0..1) of a turn; out[0] is the origin.
void ClipRadial(std::span<const Vec2> outline, float amount, std::vector<Vec2>& out);

}  // namespace pd::engine
