// pd::Prefs over whichever store is installed, with the values it has not taken yet held in
// memory in front of it.
#include "engine/prefs/PrefsService.h"

#include <map>

#include "engine/device/PlayerNotice.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace pd::engine {
namespace {

struct PrefsState {
  std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
  std::map<std::string, PrefValue, std::less<>> held;  // written, not yet taken by the store
  int openGroups = 0;
  bool playerTold = false;  // the notice went out since the store last took a write
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Once per stretch of refusals: the log, the event record and the player's notice line.
void TellPlayerOnce(const std::string& reason) {
  PrefsState& state = State();
  Log::Warning("prefs: " + reason + "; " + std::to_string(state.held.size()) +
               " values are kept in memory for this run and will be tried again");
  if (state.playerTold) return;
  state.playerTold = true;
  ShowPlayerNotice(std::string(kCannotSaveNotice) + reason);
}

// Hands every held value to the store in one transaction.
WriteFailure StoreHeld() {
  PrefsState& state = State();
  if (state.held.empty()) return std::nullopt;
  std::vector<PrefEntry> entries;
  entries.reserve(state.held.size());
  for (const auto& [key, value] : state.held) entries.push_back(PrefEntry{key, value});
  WriteFailure failure = state.store->Write(entries);
  if (failure) {
    TellPlayerOnce(*failure);
    return failure;
  }
  state.held.clear();
  if (state.playerTold) Log::Info("prefs: progress is saved again");
  state.playerTold = false;
  return std::nullopt;
}

// The stored value when it has type T; a key of another type reads as absent.
template <class T>
std::optional<T> FindAs(std::string_view key) {
  std::optional<PrefValue> value = FindPref(key);
  if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
  return std::get<T>(std::move(*value));
}

}  // namespace

void InstallPrefs(std::unique_ptr<PrefsStore> store) {
  PrefsState& state = State();
  state.store = store ? std::move(store) : std::make_unique<MemoryPrefs>();
  state.held.clear();
  state.playerTold = false;
}

PrefsStore& InstalledPrefs() { return *State().store; }

bool InstallDatabasePrefs(const std::filesystem::path& folder) {
  auto database = std::make_unique<SqlitePrefs>();
  const bool opened = database->Open(folder);
  if (!opened) Log::Error("prefs: no database could be opened; this run's progress is kept in memory only");
  InstallPrefs(std::move(database));
  return opened;
}

void CheckpointPrefs() {
  RetryHeldPrefs();  // a pause or the quit is the last chance for values refused earlier
  InstalledPrefs().Checkpoint();
}

std::optional<PrefValue> FindPref(std::string_view key) {
  const PrefsState& state = State();
  if (const auto it = state.held.find(key); it != state.held.end()) return it->second;
  return state.store->Find(key);
}

std::vector<PrefEntry> AllPrefs() {
  const PrefsState& state = State();
  std::map<std::string, PrefValue, std::less<>> merged;
  for (PrefEntry& entry : state.store->All()) merged.insert_or_assign(std::move(entry.key), std::move(entry.value));
  for (const auto& [key, value] : state.held) merged.insert_or_assign(key, value);
  std::vector<PrefEntry> entries;
  entries.reserve(merged.size());
  for (auto& [key, value] : merged) entries.push_back(PrefEntry{key, std::move(value)});
  return entries;
}

WriteFailure WritePref(std::string_view key, const PrefValue& value) {
  PrefsState& state = State();
  state.held.insert_or_assign(std::string(key), value);
  return state.openGroups > 0 ? std::nullopt : StoreHeld();
}

WriteFailure DeleteAllPrefs() {
  State().held.clear();
  WriteFailure failure = State().store->DeleteAll();
  if (failure) TellPlayerOnce(*failure);
  return failure;
}

WriteFailure RetryHeldPrefs() { return State().openGroups > 0 ? std::nullopt : StoreHeld(); }

size_t HeldPrefCount() { return State().held.size(); }

}  // namespace pd::engine

namespace pd::Prefs {

using engine::FindAs;
using engine::WritePref;

std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
  return FindAs<std::int32_t>(key).value_or(defaultValue);
}

void SetInt(std::string_view key, std::int32_t value) { WritePref(key, value); }

float GetFloat(std::string_view key, float defaultValue) { return FindAs<float>(key).value_or(defaultValue); }

void SetFloat(std::string_view key, float value) { WritePref(key, value); }

std::string GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> text = FindAs<std::string>(key);
  return text ? std::move(*text) : std::string(defaultValue);
}

void SetString(std::string_view key, std::string_view value) { WritePref(key, std::string(value)); }

bool HasKey(std::string_view key) { return engine::FindPref(key).has_value(); }

void DeleteAll() { engine::DeleteAllPrefs(); }

bool AllStored() { return engine::HeldPrefCount() == 0; }

WriteGroup::WriteGroup() { ++engine::State().openGroups; }

WriteGroup::~WriteGroup() {
  if (--engine::State().openGroups == 0) engine::StoreHeld();
}

}  // namespace pd::Prefs
