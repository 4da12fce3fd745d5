/*
 * Looks the leaderboard id up in the settings on every call.
 */
#include "social/GameServiceIds.h"

#include "platform/Settings.h"

namespace pindrelle::GameServiceIds {

std::string leaderboard_total_score() { return pd::Settings::Text("leaderboardId", ""); }

}  // namespace pindrelle::GameServiceIds
