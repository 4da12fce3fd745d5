#pragma once
// Turns a collider's shape into the Box2D shapes that carry it, one fixture each.
#include <box2d/box2d.h>

#include <type_traits>
#include <variant>
#include <vector>

#include "engine/box2d_world/PhysicsTypes.h"

namespace pd::engine {

/// A Box2D chain, kept as its points because b2ChainShape owns memory it cannot copy. Solid
/// only from the right of its direction; an edge line is two of them, one each way.
struct ChainLine {
  std::vector<b2Vec2> points;
  bool loop = false;  // closed: the last point joins the first
};

/// One Box2D shape, held by value.
using FixtureShape = std::variant<b2CircleShape, b2PolygonShape, ChainLine>;

/// The Box2D shapes of `shape` in body coordinates: one for a circle or box, one per convex
/// piece of a polygon, two chains for an edge line. Throws std::invalid_argument naming
/// the fault for a shape Box2D cannot hold (no area, too small, not finite).
std::vector<FixtureShape> BuildFixtureShapes(const ColliderShape& shape);

/// A chain as Box2D's shape, for as long as it lives.
void Realise(const ChainLine& line, b2ChainShape& chain);

/// Calls use(const b2Shape&) with the Box2D shape of `shape`, alive for the call.
template <class Use>
void WithB2Shape(const FixtureShape& shape, Use&& use) {
  std::visit(
      [&](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, ChainLine>) {
          b2ChainShape chain;
          Realise(held, chain);
          use(static_cast<const b2Shape&>(chain));
        } else {
          use(static_cast<const b2Shape&>(held));
        }
      },
      shape);
}

}  // namespace pd::engine
