#pragma once
// Cuts a polygon outline into convex pieces small enough for Box2D (at most 8 corners).
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace pd::engine {

/// Most corners of one convex piece (Box2D's b2_maxPolygonVertices).
inline constexpr std::size_t kMaxPieceCorners = 8;
/// Outlines and pieces smaller than this (square metres) are not worth a collider: Box2D
/// asserts on them when it computes their mass.
inline constexpr float kMinArea = 1e-6f;

/// Convex pieces, counter-clockwise, that together cover the simple outline `points`
/// (either winding; repeated neighbours ignored). A convex outline of up to 8 corners comes
/// back whole. Throws std::invalid_argument when the outline has fewer than 3 distinct
/// corners, no area, or crosses itself.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& points);

}  // namespace pd::engine
