#pragma once
// Outlines of the procedural shapes, as polygons in pixels around the origin (y up,
// counter-clockwise), fine enough to look round at their size on screen.
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/Math.h"

namespace pd::engine {

/// Segments a full circle of that radius (pixels) needs to stay within 0.15 px of round.
int CircleSegments(float radius);

/// Appends an elliptic arc from one angle to another (radians, counter-clockwise from +x;
/// an end below the start runs clockwise), both ends included, segments of the full turn.
void AppendArc(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float from, float to, int segments);

/// Appends a rectangle of those half-extents (pixels) with corners rounded to radius (pixels).
void AppendRoundedRect(std::vector<Vec2>& out, Vec2 halfSize, float radius);

/// Appends the outline of a shape with those half-extents (pixels); a Ring gives its outer edge.
void AppendShapeOutline(std::vector<Vec2>& out, SpriteShape shape, Vec2 halfSize, const ShapeStyle& style);

/// The band width of a Ring (pixels) for those half-extents.
float RingThickness(Vec2 halfSize, const ShapeStyle& style);

}  // namespace pd::engine
