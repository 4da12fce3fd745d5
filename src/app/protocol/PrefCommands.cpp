// prefs, pref get|set|clear: the stored preferences, read and written as the game stores them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "app/protocol/Commands.h"
#include "engine/prefs/PrefsService.h"

namespace pd::app {
namespace {

nlohmann::json ToJson(const engine::PrefValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

nlohmann::json AllPrefs(CommandContext&, CommandCursor& words) {
  words.ExpectEnd();
  nlohmann::json all = nlohmann::json::object();
  for (const engine::PrefEntry& entry : engine::AllPrefs())
    all[entry.key] = {{"type", engine::PrefTypeName(entry.value)}, {"value", ToJson(entry.value)}};
  return {{"value", std::move(all)}};
}

engine::PrefValue ReadPrefValue(const std::string& type, const std::string& text) {
  if (type == "int") {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ParseWholeNumber(text, "an int pref", kMin, kMax));
  }
  if (type == "float") {
    const double value = ParseNumber(text, "a float pref");
    if (std::abs(value) > std::numeric_limits<float>::max())
      throw CommandError("a float pref must fit a 32-bit float, not " + text);
    return static_cast<float>(value);
  }
  return text;
}

nlohmann::json Pref(CommandContext&, CommandCursor& words) {
  const std::string action = ExpectChoice(words, "pref", {"get", "set", "clear"});
  if (action == "clear") {
    words.ExpectEnd();
    if (const engine::WriteFailure failure = engine::DeleteAllPrefs())
      throw CommandError("pref clear failed: " + *failure);
    return nullptr;
  }
  if (action == "get") {
    const std::string key = words.Expect("a key");
    words.ExpectEnd();
    const std::optional<engine::PrefValue> value = engine::FindPref(key);
    return {{"value", value ? ToJson(*value) : nlohmann::json(nullptr)}};
  }
  const std::string type = ExpectChoice(words, "pref set", {"int", "float", "text"});
  const std::string key = words.Expect("a key");
  const std::string text = words.Expect("a value");
  words.ExpectEnd();
  if (const engine::WriteFailure failure = engine::WritePref(key, ReadPrefValue(type, text))) {
    const char* const held = " (the game keeps it for this run and tries again at the next write)";
    throw CommandError("pref set " + key + " was not saved: " + *failure + (engine::PrefIsHeld(key) ? held : ""));
  }
  return nullptr;
}

}  // namespace

void AddPrefCommands(CommandTable& table) {
  table["prefs"] = &AllPrefs;
  table["pref"] = &Pref;
}

}  // namespace pd::app
