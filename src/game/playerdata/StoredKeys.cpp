// The composed keys and the reads and writes of the stored-key table, over the platform's
// preferences store.
#include "playerdata/StoredKeys.h"

#include "platform/Prefs.h"

namespace pindrelle {

namespace {
// Every composed key defaults to 0, so a score, lock or delivery never written reads as 0. The key
// owns its name as a std::string, since a view of the temporary text would dangle.
ComposedIntKey Composed(std::string name) { return ComposedIntKey{std::move(name), 0}; }
}  // namespace

ComposedIntKey LevelHighScoreKey(int levelNumber) { return Composed("Level" + std::to_string(levelNumber) + "HS"); }

// For a scene named "Level5" this gives "Level5HS", the same key as LevelHighScoreKey(5), so both
// formats must change together.
ComposedIntKey HighScoreKeyOf(std::string_view sceneName) { return Composed(std::string(sceneName) + "HS"); }

ComposedIntKey LevelLockKey(int levelNumber) { return Composed("Level" + std::to_string(levelNumber) + "Lock"); }

ComposedIntKey SelectableKeyOf(std::string_view colorObjectName) {
  return Composed("Selectable" + std::string(colorObjectName));
}

// The colour tiles are copies named "Color{k}(Clone)", and the key carries the tile's name.
ComposedIntKey SelectableColorKey(int colorNumber) {
  // Colour 3 gives "SelectableColor3(Clone)"; without the "(Clone)" part it would be a different
  // key.
  return SelectableKeyOf("Color" + std::to_string(colorNumber) + "(Clone)");
}

ComposedIntKey TrailLockKey(int trailNumber) { return Composed("TrailLock" + std::to_string(trailNumber)); }
// Each transaction id has its own key, so one delivery is recorded apart from another.
ComposedIntKey PurchaseDeliveredKey(std::string_view transactionId) {
  return Composed("PurchaseDelivered_" + std::string(transactionId));
}

// The default goes along with each read, so changing it in the table changes what players without
// a stored value get.
std::int32_t Read(const IntKey& key) { return pd::Prefs::GetInt(key.name, key.defaultValue); }
std::int32_t Read(const ComposedIntKey& key) { return pd::Prefs::GetInt(key.name, key.defaultValue); }
float Read(const FloatKey& key) { return pd::Prefs::GetFloat(key.name, key.defaultValue); }
std::string Read(const TextKey& key) { return pd::Prefs::GetString(key.name, key.defaultValue); }

void Write(const IntKey& key, std::int32_t value) { pd::Prefs::SetInt(key.name, value); }
void Write(const ComposedIntKey& key, std::int32_t value) { pd::Prefs::SetInt(key.name, value); }
void Write(const FloatKey& key, float value) { pd::Prefs::SetFloat(key.name, value); }
void Write(const TextKey& key, std::string_view value) { pd::Prefs::SetString(key.name, value); }

}  // namespace pindrelle
