// prefs, pref get|set|clear: the stored preferences, read and written as the game stores them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "app/protocol/BoundedInput.h"
#include "app/protocol/Commands.h"
#include "engine/prefs/PrefsService.h"

namespace pd::app {
namespace {

// The most of one key or text that `prefs` and `pref get` show, and the most a listing holds: a stored
// blob must not make a reply of hundreds of megabytes (escaped bytes print six times as long).
constexpr size_t kLongestShownText = 1000;
constexpr size_t kLongestPrefsReply = kLongestLine;

// The JSON type follows whichever alternative the variant holds: a number for an int or float, a
// string for text.
nlohmann::json ToJson(const engine::PrefValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// A long text shows its start and its length, as an error quotes its input.
nlohmann::json Shown(const engine::PrefValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return ShortQuote(*text, kLongestShownText);
  return ToJson(value);
}

// The bytes one entry adds to the listing: the quoted key, the entry, and 2 for the colon and
// comma. A key a with the entry {"type":"int","value":5} gives 3 + 24 + 2 = 29. Invalid UTF-8 is
// replaced, as in the session's own dump of the reply; the strict handler would throw.
size_t PrintedSize(const std::string& key, const nlohmann::json& entry) {
  constexpr auto replace = nlohmann::json::error_handler_t::replace;
  return nlohmann::json(key).dump(-1, ' ', false, replace).size() + entry.dump(-1, ' ', false, replace).size() + 2;
}

nlohmann::json AllPrefs(CommandContext&, CommandCursor& words) {
  words.ExpectEnd();
  const std::vector<engine::PrefEntry> entries = engine::AllPrefs();
  nlohmann::json all = nlohmann::json::object();
  size_t printed = 0;
  size_t shown = 0;
  for (const engine::PrefEntry& entry : entries) {
    const std::string key = ShortQuote(entry.key, kLongestShownText);
    nlohmann::json value = {{"type", engine::PrefTypeName(entry.value)}, {"value", Shown(entry.value)}};
    printed += PrintedSize(key, value);
    // The entry that would pass the limit is dropped and the listing ends there, even if a later,
    // smaller one would fit; shown then counts just the entries before it.
    if (printed > kLongestPrefsReply) break;
    all[key] = std::move(value);
    ++shown;
  }
  nlohmann::json reply = {{"value", std::move(all)}};
  if (shown < entries.size())
    reply["cut"] = std::to_string(shown) + " of " + std::to_string(entries.size()) +
                   " stored values shown: a reply holds at most " + std::to_string(kLongestPrefsReply) + " bytes";
  return reply;
}

// The type comes from ExpectChoice in Pref, so what is neither int nor float is text and is
// returned unparsed.
engine::PrefValue ReadPrefValue(const std::string& type, const std::string& text) {
  if (type == "int") {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ParseWholeNumber(text, "an int pref", kMin, kMax));
  }
  if (type == "float") {
    const double value = ParseNumber(text, "a float pref");
    // Checked before the cast, since converting a double beyond float's range is undefined: 1e39
    // is refused, as the largest float is about 3.4e38.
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
    // A WriteFailure that tests true carries the message; success tests false.
    if (const engine::WriteFailure failure = engine::DeleteAllPrefs())
      throw CommandError("pref clear failed: " + *failure);
    return nullptr;
  }
  if (action == "get") {
    const std::string key = words.Expect("a key");
    words.ExpectEnd();
    const std::optional<engine::PrefValue> value = engine::FindPref(key);
    // A key that is not stored answers null and is no error.
    return {{"value", value ? Shown(*value) : nlohmann::json(nullptr)}};
  }
  const std::string type = ExpectChoice(words, "pref set", {"int", "float", "text"});
  const std::string key = words.Expect("a key");
  const std::string text = words.Expect("a value");
  words.ExpectEnd();
  // ReadPrefValue runs first and throws on a bad value, so a malformed number never reaches the
  // store. When the write fails, PrefIsHeld decides whether the error adds that the value stays
  // for this run.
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
