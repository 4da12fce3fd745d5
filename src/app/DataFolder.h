#pragma once
#include <filesystem>

namespace pd::app {
/// The folder given, or the user's own data folder for the game (SDL's per-user path),
/// or ./pindrelle-data when neither can be had.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& given);
}  // namespace pd::app
