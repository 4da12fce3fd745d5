#pragma once
// Turns a collider's shape into the Box2D shapes that carry it, one fixture each.
#include <box2d/box2d.h>

#include <variant>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace pd::engine {

/// One Box2D shape, held by value.
using FixtureShape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

/// The Box2D shapes of `shape` in body coordinates: one for a circle or box, one per convex
/// piece of a polygon, one per segment of an edge line. Throws std::invalid_argument naming
/// the fault for a shape Box2D cannot hold (no area, too small, not finite).
std::vector<FixtureShape> BuildFixtureShapes(const ColliderShape& shape);

/// The shape inside, as Box2D's base class.
const b2Shape& AsB2Shape(const FixtureShape& shape);

}  // namespace pd::engine
