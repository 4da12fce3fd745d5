#pragma once
// How deep a JSON value nests, found without recursion so that a hostile file cannot
// overflow the stack while it is being checked.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pd::engine {

/// Lists and objects a content file may nest; the scene builder recurses once per level.
inline constexpr std::size_t kMaxJsonNesting = 256;

/// Where a value first nests deeper than `limit` lists and objects (a JSON pointer, its middle
/// shortened when long), or nothing when the whole value keeps within it.
std::optional<std::string> PlaceDeeperThan(const nlohmann::json& value, std::size_t limit);

}  // namespace pd::engine
