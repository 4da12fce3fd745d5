#pragma once
// Finding what a protocol command names: objects by path, components, fields, run-wide
// values and operations. A name that does not exist is a CommandError listing what does.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FieldCodecs.h"

namespace pd::engine {
class World;
}

namespace pd::app {

/// "a, b, c": at most 40 names, then "… and N more"; "none" when empty.
std::string JoinNames(const std::vector<std::string>& names);

/// The object at path among the live roots (survivors included; NAME[k] picks the k-th of
/// equal names). Throws naming the first part that is missing and what exists there.
SceneObject& ResolveObject(const engine::World& world, std::string_view path);

/// Splits "TYPE.MEMBER" at its first dot; throws saying `form` was expected (e.g. "COMPONENT.FIELD").
std::pair<std::string, std::string> SplitMember(std::string_view text, std::string_view form);

/// The component of that type (or base type) name on object; throws listing its components.
Component& ComponentOn(const SceneObject& object, std::string_view typeName);

/// A field or property of type or its bases, by its own name; throws listing the fields.
const FieldInfo& FieldOf(const ComponentType& type, std::string_view name);
/// A public operation of type or its bases; throws listing the operations.
const OperationInfo& OperationOf(const ComponentType& type, std::string_view name);
/// A run-wide value CLASS.NAME of a registered class or its bases; throws listing the classes
/// that have run-wide values, or the values of the class.
const StaticInfo& StaticOf(std::string_view className, std::string_view name);

/// Every component type name scenes may hold: registered types and their bases.
std::vector<std::string> KnownTypeNames();

}  // namespace pd::app
