#pragma once
// Which store stands behind pd::Prefs. Until start-up installs the database, an in-memory
// store serves, so unit tests of game code need no files.
#include <filesystem>
#include <memory>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

/// Puts store behind pd::Prefs (the previous one is closed); nullptr installs a fresh
/// in-memory store.
void InstallPrefs(std::unique_ptr<PrefsStore> store);
/// The store behind pd::Prefs now (for the protocol's `prefs` and `pref get`).
PrefsStore& InstalledPrefs();
/// Opens prefs.sqlite in folder and installs it; when no database can be opened at all, logs
/// an error, installs an in-memory store and returns false.
bool InstallDatabasePrefs(const std::filesystem::path& folder);
/// Flushes the installed store to storage: call when the application is paused or quits.
void CheckpointPrefs();

}  // namespace pd::engine
