/*
 * Picks a run's data folder by falling through three choices, the last relative to the working
 * directory.
 */
#include "app/DataFolder.h"

#include "backends/sdl/window/UserDataFolder.h"

namespace pd::app {

std::filesystem::path ResolveDataFolder(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  if (std::optional<std::filesystem::path> folder = sdl::UserDataFolder()) return *folder;
  return "pindrelle-data";
}

}  // namespace pd::app
