#pragma once
// The physics keys of the protocol's `get object`: simulated, velocity, mass, bounciness,
// and the collider's world bounds [minX, minY, maxX, maxY].
#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"

namespace pd::engine {
nlohmann::json DescribePhysics(const SceneObject& object);
}  // namespace pd::engine
