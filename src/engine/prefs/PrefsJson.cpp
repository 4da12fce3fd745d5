/*
 * Turns typed preference values into JSON, bare or beside their type name.
 */
#include "engine/prefs/PrefsJson.h"

namespace pd::engine {

nlohmann::json PrefValueToJson(const PrefValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

nlohmann::json PrefsToJson(const std::vector<PrefEntry>& entries) {
  // Starting from an object makes an empty list give {}, not null.
  nlohmann::json out = nlohmann::json::object();
  for (const PrefEntry& e : entries) {
    out[e.key] = {{"type", PrefTypeName(e.value)}, {"value", PrefValueToJson(e.value)}};
  }
  return out;
}

}  // namespace pd::engine
