// pd::Settings over content/settings.json. A missing or broken file is bad content, not a
// crash: the caller's fallback is used and the log says which file and key.
#include "platform/Settings.h"

#include <optional>
#include <string>

#include "engine/scene/ContentFiles.h"
#include "platform/Log.h"

namespace pd::Settings {
namespace {

constexpr const char* kSettingsFile = "settings.json";

// For log lines only; the read itself takes the bare file name.
std::string Where() { return engine::ContentFolder() + "/" + kSettingsFile; }

// The value under key, or empty when the file cannot be read or has no such key; the log line
// ends with what the caller uses instead.
std::optional<nlohmann::json> Lookup(std::string_view key, const std::string& instead) {
  nlohmann::json settings;
  try {
    // Only ContentError turns into a fallback; another exception passes through to the caller.
    settings = engine::ReadContentJson(kSettingsFile);
  } catch (const engine::ContentError& e) {
    Log::Warning(std::string("settings: ") + e.what() + instead);
    return std::nullopt;
  }
  // Without this test a file holding a list would be logged as lacking the key, since find on a
  // non-object returns end().
  if (!settings.is_object()) {
    Log::Warning("settings: " + Where() + " must hold one JSON object of settings" + instead);
    return std::nullopt;
  }
  const auto found = settings.find(key);
  if (found == settings.end()) {
    Log::Warning("settings: " + Where() + " has no \"" + std::string(key) + "\"" + instead);
    return std::nullopt;
  }
  // Returned as a copy, because the parsed document is local to this call.
  return *found;
}

// Run before the conversion to a vector of strings, which would throw at the first item of another
// type. An empty list passes.
bool IsTextList(const nlohmann::json& value) {
  if (!value.is_array()) return false;
  for (const nlohmann::json& item : value)
    if (!item.is_string()) return false;
  return true;
}

// The object test matters because items() also walks arrays, with the index as key: ["x"] would
// otherwise pass as a map from "0" to "x".
bool IsTextMap(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  for (const auto& item : value.items())
    if (!item.value().is_string()) return false;
  return true;
}

}  // namespace

// An empty result from Lookup is already logged, so only the wrong type is logged here. With
// fallback "en" and 5 in the file, the line ends: should be a text, not 5; using "en". An empty
// text in the file counts as a value and wins over the fallback.
std::string Text(std::string_view key, std::string_view fallback) {
  const std::string instead = "; using \"" + std::string(fallback) + "\"";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return std::string(fallback);
  if (value->is_string()) return value->get<std::string>();
  Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be a text, not " + value->dump() +
               instead);
  return std::string(fallback);
}

// One wrong item drops the whole list: ["a", 1] gives an empty list and a warning, not ["a"].
std::vector<std::string> TextList(std::string_view key) {
  const std::string instead = "; using an empty list";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return {};
  if (IsTextList(*value)) return value->get<std::vector<std::string>>();
  Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be a list of texts, not " +
               value->dump() + instead);
  return {};
}

// All or nothing as in TextList: {"a": "x", "b": 2} yields no entries. The transparent std::less<>
// lets callers look up by string_view without building a string.
std::map<std::string, std::string, std::less<>> TextMap(std::string_view key) {
  const std::string instead = "; using no entries";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return {};
  std::map<std::string, std::string, std::less<>> out;
  if (IsTextMap(*value)) {
    for (const auto& item : value->items()) out[item.key()] = item.value().get<std::string>();
    return out;
  }
  Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be an object of texts, not " +
               value->dump() + instead);
  return {};
}

}  // namespace pd::Settings
