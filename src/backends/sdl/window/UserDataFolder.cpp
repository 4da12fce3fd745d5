/*
 * Turns SDL's per-user folder into an optional path, freeing SDL's string once it is copied.
 */
#include "backends/sdl/window/UserDataFolder.h"

#include <SDL.h>

namespace pd::sdl {

std::optional<std::filesystem::path> UserDataFolder() {
  char* path = SDL_GetPrefPath("Pindrelle", "Pindrelle");
  if (!path) return std::nullopt;
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace pd::sdl
