#pragma once
// Stored values as the automation protocol shows them.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

/// The value alone: a number or a text (a float is widened to a double, which round-trips).
nlohmann::json PrefValueToJson(const PrefValue& value);
/// {KEY: {"type": "int|float|text", "value": V}, ...} for the protocol's `prefs`.
nlohmann::json PrefsToJson(const std::vector<PrefEntry>& entries);

}  // namespace pd::engine
