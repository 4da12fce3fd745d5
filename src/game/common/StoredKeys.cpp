// The composed keys and the reads and writes of the stored-key table, over the platform's
// preferences store.
#include "common/StoredKeys.h"

#include <charconv>
#include <map>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace pindrelle {

namespace {
ComposedIntKey Composed(std::string name, ValueRange<std::int32_t> range) {
  return ComposedIntKey{std::move(name), 0, range};
}

// A number as the store holds it: the shortest text that reads back the same.
template <class V>
std::string Shown(V value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <class V>
std::string Shown(const ValueRange<V>& range) {
  return (range.leastExcluded ? "more than " : "from ") + Shown(range.least) + " to " + Shown(range.most);
}

// The bad value each key was last warned of: a reader reads at every use (every frame, some),
// and one warning says it all until the value changes or is mended.
std::map<std::string, std::string, std::less<>>& WarnedValues() {
  static std::map<std::string, std::string, std::less<>> warned;
  return warned;
}

template <class V>
V InRangeOrDefault(std::string_view key, V stored, V defaultValue, const ValueRange<V>& range) {
  if (range.Holds(stored)) {
    if (auto& warned = WarnedValues(); !warned.empty())
      if (const auto at = warned.find(key); at != warned.end()) warned.erase(at);
    return stored;
  }
  const std::string shown = Shown(stored);
  auto [at, isNew] = WarnedValues().try_emplace(std::string(key), shown);
  if (isNew || at->second != shown) {
    at->second = shown;
    pd::Log::Warning("stored value " + std::string(key) + " = " + shown + " is out of its range (" + Shown(range) +
                     "): read as its default " + Shown(defaultValue));
  }
  return defaultValue;
}
}  // namespace

ComposedIntKey LevelHighScoreKey(int levelNumber) {
  return Composed("Level" + std::to_string(levelNumber) + "HS", kAnyAmount);
}

ComposedIntKey HighScoreKeyOf(std::string_view sceneName) {
  return Composed(std::string(sceneName) + "HS", kAnyAmount);
}

ComposedIntKey LevelLockKey(int levelNumber) {
  return Composed("Level" + std::to_string(levelNumber) + "Lock", kYesOrNo);
}

ComposedIntKey SelectableKeyOf(std::string_view colorObjectName) {
  return Composed("Selectable" + std::string(colorObjectName), kYesOrNo);
}

// The colour tiles are copies named "Color{k}(Clone)", and the key carries the tile's name.
ComposedIntKey SelectableColorKey(int colorNumber) {
  return SelectableKeyOf("Color" + std::to_string(colorNumber) + "(Clone)");
}

ComposedIntKey TrailLockKey(int trailNumber) { return Composed("TrailLock" + std::to_string(trailNumber), kYesOrNo); }
ComposedIntKey PurchaseDeliveredKey(std::string_view transactionId) {
  return Composed("PurchaseDelivered_" + std::string(transactionId), kYesOrNo);
}

std::int32_t Read(const IntKey& key) {
  return InRangeOrDefault(key.name, pd::Prefs::GetInt(key.name, key.defaultValue), key.defaultValue, key.range);
}
std::int32_t Read(const ComposedIntKey& key) {
  return InRangeOrDefault(key.name, pd::Prefs::GetInt(key.name, key.defaultValue), key.defaultValue, key.range);
}
float Read(const FloatKey& key) {
  return InRangeOrDefault(key.name, pd::Prefs::GetFloat(key.name, key.defaultValue), key.defaultValue, key.range);
}
std::string Read(const TextKey& key) { return pd::Prefs::GetString(key.name, key.defaultValue); }

void Write(const IntKey& key, std::int32_t value) { pd::Prefs::SetInt(key.name, value); }
void Write(const ComposedIntKey& key, std::int32_t value) { pd::Prefs::SetInt(key.name, value); }
void Write(const FloatKey& key, float value) { pd::Prefs::SetFloat(key.name, value); }
void Write(const TextKey& key, std::string_view value) { pd::Prefs::SetString(key.name, value); }

}  // namespace pindrelle
