#pragma once
// Which store stands behind pd::Prefs, and the values written this run that it has not taken
// yet: those held by an open write group and those it refused. Until start-up installs the
// database, an in-memory store serves, so unit tests of game code need no files.
#include <filesystem>
#include <memory>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

/// Puts store behind pd::Prefs (the previous one is closed, held values are dropped); nullptr
/// installs a fresh in-memory store.
void InstallPrefs(std::unique_ptr<PrefsStore> store);
/// The store behind pd::Prefs now, without the values it has not taken.
PrefsStore& InstalledPrefs();
/// Opens prefs.sqlite in folder and installs it; when no database can be opened at all, logs
/// an error, installs the unopened store (it refuses writes with the reason and tries to open
/// again at each one) and returns false. When it cannot be written (not open, or read-only)
/// the player is told at once.
///
/// A store that could not be opened at start is not read yet: reads give their defaults and
/// writes are held. When it opens (at a write, a scene load, a pause or the quit) it is read
/// before anything held goes in. When it holds any key that this run read as its default or
/// wrote meanwhile, the stored values stand and every value written meanwhile is dropped (all
/// were computed from defaults); those keys' writes are refused until the next scene has loaded,
/// whose behaviours read them from the store. When nothing clashes, the held values go in.
bool InstallDatabasePrefs(const std::filesystem::path& folder);
/// Tries the held values once more, then flushes the installed store to storage: call when
/// the application is paused or quits.
void CheckpointPrefs();

/// The value under key as the game reads it: held values first, then the store.
std::optional<PrefValue> FindPref(std::string_view key);
/// Every key as the game reads it, ordered by key.
std::vector<PrefEntry> AllPrefs();
/// Writes a value as pd::Prefs does; the reason when the store refused it (the value is then
/// held for the run and retried).
WriteFailure WritePref(std::string_view key, const PrefValue& value);
/// Removes every key, held ones included; the reason when the store refused.
WriteFailure DeleteAllPrefs();
/// Tries again to store the held values (outside a write group), after opening and reading a
/// store that could not be read at start; called at a pause and the quit.
WriteFailure RetryHeldPrefs();
/// A scene is about to replace the running one: a store not read yet is tried now, so the new
/// scene's behaviours read the player's own values.
void PrefsSceneLeaving();
/// The new scene's behaviours have woken, reading their values: keys whose stored values won
/// when the store was read late can be written again; then the held values are tried again.
void PrefsSceneEntered();
/// True while a value written under key waits in memory for the store.
bool PrefIsHeld(std::string_view key);
/// The number of values written this run that the store has not taken.
size_t HeldPrefCount();

/// What the player is shown once (a notice on screen) while writes fail.
inline constexpr std::string_view kCannotSaveNotice = "progress cannot be saved: ";

}  // namespace pd::engine
