// pd::Prefs over whichever store is installed.
#include "engine/prefs/PrefsService.h"

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace pd::engine {
namespace {

std::unique_ptr<PrefsStore>& Slot() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
  return store;
}

// The stored value when it has type T; a key of another type reads as absent.
template <class T>
std::optional<T> FindAs(std::string_view key) {
  std::optional<PrefValue> value = InstalledPrefs().Find(key);
  if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
  return std::get<T>(std::move(*value));
}

}  // namespace

void InstallPrefs(std::unique_ptr<PrefsStore> store) {
  Slot() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

PrefsStore& InstalledPrefs() { return *Slot(); }

bool InstallDatabasePrefs(const std::filesystem::path& folder) {
  auto database = std::make_unique<SqlitePrefs>();
  if (database->Open(folder)) {
    InstallPrefs(std::move(database));
    return true;
  }
  Log::Error("prefs: keeping this run's preferences in memory only; they will not be saved");
  InstallPrefs(nullptr);
  return false;
}

void CheckpointPrefs() { InstalledPrefs().Checkpoint(); }

}  // namespace pd::engine

namespace pd::Prefs {

using engine::FindAs;
using engine::InstalledPrefs;

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
  return FindAs<std::int32_t>(key).value_or(defaultValue);
}

void SetInt(std::string_view key, std::int32_t value) { InstalledPrefs().Write(key, value); }

float GetFloat(std::string_view key, float defaultValue) { return FindAs<float>(key).value_or(defaultValue); }

void SetFloat(std::string_view key, float value) { InstalledPrefs().Write(key, value); }

std::string GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> text = FindAs<std::string>(key);
  return text ? std::move(*text) : std::string(defaultValue);
}

void SetString(std::string_view key, std::string_view value) { InstalledPrefs().Write(key, std::string(value)); }

bool HasKey(std::string_view key) { return InstalledPrefs().Find(key).has_value(); }

void DeleteAll() { InstalledPrefs().DeleteAll(); }

}  // namespace pd::Prefs
