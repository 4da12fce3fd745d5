#pragma once
// Short messages the game puts on screen for the player (the message box). The game draws them
// itself; this tells the platform what was shown, so a headless run can read it back.
#include <string_view>

namespace pd::Notices {

/// The text is on screen for the player from now on.
void Shown(std::string_view text);

}  // namespace pd::Notices
