// pd::Prefs over whichever store is installed, with the values it has not taken yet held in
// memory in front of it.
#include "engine/prefs/PrefsService.h"

#include <map>
#include <set>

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
  // A store that could not be opened at start has not been read: until it is, every read
  // gives its default, and what the game computes from those must not replace stored values.
  bool storeRead = true;
  std::set<std::string, std::less<>> readUnread;  // keys read (as their default) before that
  std::set<std::string, std::less<>> heldUnread;  // keys written before that
  // Keys whose stored values won over this run's when the store was read late; their writes
  // are refused until a scene has loaded whose behaviours read them from the store.
  std::set<std::string, std::less<>> keptStored;
  bool readWhenSceneLeft = false;  // the store had been read when the running scene was left
  // A group that writes a key of keptStored is dropped whole, so an event is never stored
  // in part: what was held when the outermost group began, and whether one of its writes was
  // refused.
  std::map<std::string, PrefValue, std::less<>> heldBeforeGroup;
  bool groupRefused = false;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Once per stretch of refusals: the log, the event record and the player's notice line.
void TellPlayerOnce(const std::string& reason) {
  PrefsState& state = State();
  if (!state.held.empty())
    Log::Warning("prefs: " + reason + "; " + std::to_string(state.held.size()) +
                 " values are kept in memory for this run and will be tried again");
  if (state.playerTold) return;
  state.playerTold = true;
  ShowPlayerNotice(std::string(kCannotSaveNotice) + reason);
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
  return text;
}

// Opens and reads a store that could not be read at start, before anything held goes in.
// When it holds a key that this run read as its default or wrote meanwhile, the run's
// picture was wrong: the stored values stand, and every value held from that time is dropped
// (each was computed from defaults, and storing some of an event's values but not others
// would leave a reward marked as given but not paid). When nothing clashes the held values
// were computed from what the store really holds, and they go in. The reason when the store
// still cannot be read.
WriteFailure ReadLateStore() {
  PrefsState& state = State();
  if (state.storeRead && state.store->IsReadable()) return std::nullopt;
  state.storeRead = false;  // a store lost since (it could not be opened again) is read afresh
  WriteFailure why = state.store->Reopen();
  if (!state.store->IsReadable()) return why.value_or("the store could not be opened");
  const std::optional<std::vector<PrefEntry>> stored = state.store->ReadAll();
  if (!stored) return "the store opened but its values could not be read";
  std::vector<std::string> clashes;
  for (const PrefEntry& entry : *stored)
    if (state.heldUnread.contains(entry.key) || state.readUnread.contains(entry.key)) clashes.push_back(entry.key);
  state.storeRead = true;
  state.readUnread.clear();
  const std::set<std::string, std::less<>> computed = std::move(state.heldUnread);
  state.heldUnread.clear();
  if (clashes.empty()) return std::nullopt;
  Log::Warning("prefs: the store could be read only now and holds " + Joined(clashes) +
               ", which this run had read as defaults or written: kept the stored values and dropped the " +
               std::to_string(computed.size()) +
               " values written before (their keys are written again once the next scene has loaded)");
  for (const std::string& key : computed) state.held.erase(key);
  state.keptStored.insert(clashes.begin(), clashes.end());
  return std::nullopt;
}

WriteFailure KeptStoredFailure(std::string_view key) {
  return "the stored value of " + std::string(key) +
         " was kept: this run computed it before the store could be read; it can be written again once the next "
         "scene has loaded";
}

// Hands every held value to the store in one transaction, after reading a store not read yet.
WriteFailure StoreHeld() {
  PrefsState& state = State();
  if (WriteFailure unread = ReadLateStore()) {
    if (!state.held.empty()) TellPlayerOnce(*unread);
    return unread;
  }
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
  state.storeRead = state.store->IsReadable();
  state.readUnread.clear();
  state.heldUnread.clear();
  state.keptStored.clear();
  state.readWhenSceneLeft = false;
}

PrefsStore& InstalledPrefs() { return *State().store; }

bool InstallDatabasePrefs(const std::filesystem::path& folder) {
  auto database = std::make_unique<SqlitePrefs>();
  const bool opened = database->Open(folder);
  const WriteFailure cannotWrite = database->CannotWrite();
  if (!opened) Log::Error("prefs: no database could be opened; this run's progress is kept in memory only");
  InstallPrefs(std::move(database));
  // Told at start: until the store opens, what the game shows may not be the player's own.
  if (cannotWrite) TellPlayerOnce(*cannotWrite);
  return opened;
}

void CheckpointPrefs() {
  RetryHeldPrefs();  // a pause or the quit is the last chance for values refused earlier
  InstalledPrefs().Checkpoint();
}

std::optional<PrefValue> FindPref(std::string_view key) {
  PrefsState& state = State();
  if (const auto it = state.held.find(key); it != state.held.end()) return it->second;
  if (!state.storeRead || !state.store->IsReadable()) {
    state.storeRead = false;
    state.readUnread.emplace(key);  // the reader takes its default: the key's value is unknown yet
    return std::nullopt;
  }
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
  if (state.keptStored.contains(key)) {
    if (state.openGroups > 0) state.groupRefused = true;
    return KeptStoredFailure(key);
  }
  state.held.insert_or_assign(std::string(key), value);
  if (!state.storeRead || !state.store->IsReadable()) {
    state.storeRead = false;
    state.heldUnread.emplace(key);  // computed without the store's values
  }
  if (state.openGroups > 0) return std::nullopt;
  WriteFailure failure = StoreHeld();
  // The write may have opened the store late, and the stored value won over this one.
  if (!failure && state.keptStored.contains(key)) return KeptStoredFailure(key);
  return failure;
}

bool PrefIsHeld(std::string_view key) { return State().held.contains(key); }

WriteFailure DeleteAllPrefs() {
  PrefsState& state = State();
  if (WriteFailure unread = ReadLateStore()) {
    TellPlayerOnce(*unread);
    return unread;
  }
  state.held.clear();
  WriteFailure failure = state.store->DeleteAll();
  if (failure) {
    TellPlayerOnce(*failure);
    return failure;
  }
  state.keptStored.clear();  // every key is back to its default, as the player asked
  return std::nullopt;
}

WriteFailure RetryHeldPrefs() { return State().openGroups > 0 ? std::nullopt : StoreHeld(); }

void PrefsSceneLeaving() {
  ReadLateStore();
  State().readWhenSceneLeft = State().storeRead;
}

void PrefsSceneEntered() {
  PrefsState& state = State();
  if (state.readWhenSceneLeft) state.keptStored.clear();
  RetryHeldPrefs();
}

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

WriteGroup::WriteGroup() {
  engine::PrefsState& state = engine::State();
  if (state.openGroups++ > 0) return;
  state.groupRefused = false;
  if (!state.keptStored.empty()) state.heldBeforeGroup = state.held;
}

WriteGroup::~WriteGroup() {
  engine::PrefsState& state = engine::State();
  if (--state.openGroups > 0) return;
  if (state.groupRefused) {
    Log::Warning("prefs: dropped a group of writes: one of its keys keeps its stored value until the next scene");
    state.held = std::move(state.heldBeforeGroup);
  }
  state.heldBeforeGroup.clear();
  state.groupRefused = false;
  engine::StoreHeld();
}

}  // namespace pd::Prefs
