#pragma once
// Where the system keeps a game's data for the user who plays it.
#include <filesystem>
#include <optional>

namespace pd::sdl {

/// The user's own data folder for Pindrelle (SDL's per-user path, made when missing);
/// nothing when the system has none.
std::optional<std::filesystem::path> UserDataFolder();

}  // namespace pd::sdl
