#pragma once
// A short text for the player in the game's message box.
#include <string_view>

namespace pindrelle {

/// Shows `message` in the message box (NotifyPlayerMessage) when the loaded scenes hold one;
/// otherwise the text goes to the log, so it is never lost silently.
/// NOTE: reached by the message box's registered name until its class is in the game; then
/// a direct call of NotifyPlayerMessage::ShowMessageToPlayer.
void ShowMessageToPlayer(std::string_view message);

}  // namespace pindrelle
