#pragma once
// How the protocol shows objects: `get object`'s description, `tree`'s nested names and
// flags, and `find`'s list of paths.
#include <functional>
#include <nlohmann/json.hpp>

#include "app/protocol/ProtocolHooks.h"

namespace pd::engine {
class World;
}

namespace pd::app {

/// name, tag, layer (its name), activeSelf, activeInHierarchy, position (world), localPosition,
/// localScale, rotation (world, degrees), components (type names), then the describers' keys.
nlohmann::json DescribeObject(const SceneObject& object, const ProtocolHooks& hooks);
/// {name, activeSelf, activeInHierarchy, children: [...]} for object and everything below it.
nlohmann::json TreeOf(const SceneObject& object);
/// Paths of the live objects that match (pending removals skipped): active in hierarchy
/// first, then inactive, each in tree order.
nlohmann::json FindPaths(const engine::World& world, const std::function<bool(const SceneObject&)>& match);

}  // namespace pd::app
