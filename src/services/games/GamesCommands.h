#pragma once
// The automation protocol's answers for the games service's stand-in: the words after
// `service games`.
#include <string>
#include <vector>

#include "services/games/LocalGamesService.h"

namespace pd::services {

/// Carries out `signedin true|false`, `signin STATUS` or `report true|false` on the stand-in.
/// Throws std::invalid_argument saying what was expected, std::logic_error when nothing waits.
void RunGamesCommand(LocalGamesService& service, const std::vector<std::string>& words);

}  // namespace pd::services
