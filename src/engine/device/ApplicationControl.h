#pragma once
// Engine-side control of pd::Application: start-up sets the data folder and the install
// source, the SDL backend installs the address opener, the main loop reads the quit request.
#include <filesystem>
#include <string_view>

namespace pd::engine {

/// Hands an address to the system; false when the system refused it. Installed by a backend.
using UrlOpener = bool (*)(const char* url);

/// Installs the system's address opener; nullptr (the default, and headless) only records.
void SetUrlOpener(UrlOpener opener);
/// Sets the data folder (created when missing) and starts the log file pindrelle.log there.
void SetDataFolder(const std::filesystem::path& folder);
/// Sets what IsStoreInstall() reports (from --store-install).
void SetStoreInstall(bool storeInstall);
/// True once the game has asked to quit, until ClearQuitRequest.
bool QuitRequested();
/// Forgets a quit request (a `restart` of the session).
void ClearQuitRequest();
/// True for the addresses OpenUrl accepts: http://, https:// or market:// followed by an
/// address without blanks or control characters.
bool IsOpenableUrl(std::string_view url);

}  // namespace pd::engine
