#pragma once
// The games service's resource ids for this game, from the build settings.
#include <string>

namespace pindrelle::GameServiceIds {

/// The total-score leaderboard's id (18 letters and digits), setting "leaderboardId".
std::string leaderboard_total_score();

}  // namespace pindrelle::GameServiceIds
