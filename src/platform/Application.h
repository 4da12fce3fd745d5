#pragma once
// The application as the device sees it: opening web and store addresses, quitting, where it
// runs and how it was installed.
#include <filesystem>
#include <string_view>

namespace pd::Application {

/// Hands an http://, https:// or market:// address to the system (never through a shell).
/// Anything else is refused with a warning in the log; returns whether it was accepted.
bool OpenUrl(std::string_view url);
/// Asks the application to quit: the main loop ends after this frame (quit hooks run).
void Quit();
/// The platform's name: "Linux", "Android", "Windows" or "macOS".
std::string_view PlatformName();
/// True when the application was installed from the store (analytics is sent only then).
bool IsStoreInstall();
/// The folder of the player's stored data, logs and service files; empty before start-up sets it.
std::filesystem::path DataFolder();

}  // namespace pd::Application
