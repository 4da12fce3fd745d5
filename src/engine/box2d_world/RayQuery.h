#pragma once
// The two Box2D queries behind a ray cast: what lies under a point, and what a segment
// meets first. Disabled bodies are not in Box2D's broad phase, so neither sees them.
#include <box2d/box2d.h>

#include <functional>
#include <optional>
#include <vector>

namespace pd::engine {

/// Says whether a fixture takes part in a query.
using FixtureFilter = std::function<bool(b2Fixture&)>;

/// Where a segment first meets a fixture.
struct FixtureRayHit {
  b2Fixture* fixture = nullptr;
  b2Vec2 point{0.0f, 0.0f};   ///< world metres
  b2Vec2 normal{0.0f, 0.0f};  ///< unit, facing the segment's start
  float fraction = 0.0f;      ///< 0 at `from`, 1 at `to`
};

/// Every accepted fixture whose shape contains `point` (edges contain nothing).
std::vector<b2Fixture*> FixturesAtPoint(const b2World& world, b2Vec2 point, const FixtureFilter& accept);

/// The accepted fixture the segment from → to meets first; a fixture the segment starts
/// inside is not met. `from` and `to` must differ.
std::optional<FixtureRayHit> FirstFixtureAlong(const b2World& world, b2Vec2 from, b2Vec2 to,
                                               const FixtureFilter& accept);

}  // namespace pd::engine
