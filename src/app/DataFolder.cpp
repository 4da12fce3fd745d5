/*
 * Settles which folder holds the game's data, falling back step by step when none is given.
 */
#include "app/DataFolder.h"

#include <SDL.h>

namespace pd::app {

std::filesystem::path ResolveDataFolder(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  if (char* path = SDL_GetPrefPath("Pindrelle", "Pindrelle")) {
    std::filesystem::path folder(path);
    // SDL allocated the string; folder has its own copy by now.
    SDL_free(path);
    return folder;
  }
  return "pindrelle-data";
}

}  // namespace pd::app
