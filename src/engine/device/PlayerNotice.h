#pragma once
// A line the engine itself must tell the player (progress that cannot be saved): shown over
// the game near the top of the screen for a few seconds of real time, recorded as a `message`
// event like the game's own message box, and logged as an error.
#include <string>
#include <string_view>

namespace pd::engine {

/// Real seconds a notice stays on screen.
inline constexpr float kNoticeSeconds = 6.0f;

/// Shows text from the next frame on, replacing any notice shown.
void ShowPlayerNotice(std::string_view text);
/// The notice on screen now; empty when none.
const std::string& CurrentPlayerNotice();
/// Counts a frame's real seconds off the notice's time; it goes when that runs out.
void AgePlayerNotice(float realSeconds);

}  // namespace pd::engine
