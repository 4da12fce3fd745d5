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

// A value as a warning shows it: its first characters when long.
std::string Shown(const nlohmann::json& value) {
  constexpr std::size_t kShown = 60;
  const std::string text = value.dump();
  return text.size() <= kShown ? text : text.substr(0, kShown) + "\u2026";
}

// One entry of a list or object that is not a text is named and left out; the others stay.
void WarnLeftOut(std::string_view key, const std::string& entry, const nlohmann::json& value) {
  Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + ": " + entry + " should be a text, not " +
               Shown(value) + "; left out");
}

}  // namespace

std::string Text(std::string_view key, std::string_view fallback) {
  const std::string instead = "; using \"" + std::string(fallback) + "\"";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return std::string(fallback);
  if (value->is_string()) return value->get<std::string>();
  Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be a text, not " + Shown(*value) +
               instead);
  return std::string(fallback);
}

std::vector<std::string> TextList(std::string_view key) {
  const std::string instead = "; using an empty list";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return {};
  if (!value->is_array()) {
    Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be a list of texts, not " +
                 Shown(*value) + instead);
    return {};
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const nlohmann::json& item = (*value)[i];
    if (item.is_string())
      out.push_back(item.get<std::string>());
    else
      WarnLeftOut(key, "item " + std::to_string(i), item);
  }
  return out;
}

std::map<std::string, std::string, std::less<>> TextMap(std::string_view key) {
  const std::string instead = "; using no entries";
  const std::optional<nlohmann::json> value = Lookup(key, instead);
  if (!value) return {};
  if (!value->is_object()) {
    Log::Warning("settings: \"" + std::string(key) + "\" in " + Where() + " should be an object of texts, not " +
                 Shown(*value) + instead);
    return {};
  }
  std::map<std::string, std::string, std::less<>> out;
  for (const auto& item : value->items()) {
    if (item.value().is_string())
      out[item.key()] = item.value().get<std::string>();
    else
      WarnLeftOut(key, "\"" + item.key() + "\"", item.value());
  }
  return out;
}

}  // namespace pd::Settings
