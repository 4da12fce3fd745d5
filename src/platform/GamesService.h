#pragma once
// The online games service: sign-in, the total-score leaderboard and score reports. Every call
// returns at once and may be made at any time on the main thread. A completion is never called
// inside the call that asked for it: it comes once, later, on the main thread at the start of a
// frame, even when the behaviour that asked is gone by then (capture a Ref, never a bare this).
// Failures come back as statuses and `false`, never as throws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace pd {

/// How a sign-in ended. The game handles these by name and shows the name to the player.
enum class SignInStatus {
  Success,
  UiSignInRequired,
  DeveloperError,
  NetworkError,
  InternalError,
  Canceled,
  AlreadyInProgress,
  Failed,
  NotAuthenticated,
};

/// Whether a sign-in may show the service's prompt.
enum class SignInInteractivity {
  Silent,       ///< never prompts; ends with UiSignInRequired when a prompt would be needed
  Interactive,  ///< may show the sign-in prompt every time it is asked
};

/// The status's name as the service spells it, e.g. "Canceled".
std::string_view SignInStatusName(SignInStatus status);
/// The status of that exact name, or empty when there is none.
std::optional<SignInStatus> SignInStatusFromName(std::string_view name);

namespace GamesService {

/// Called once with the status that ended a sign-in.
using SignInCompletion = std::function<void(SignInStatus status)>;
/// Called once with true when the service stored the score, false when it did not.
using ReportCompletion = std::function<void(bool success)>;

/// Sets the service's debug logging and makes it the game's social platform (leaderboard, reports).
void Activate(bool debugLogging);
/// True while a player is signed in; answered at once, cheap enough for every frame.
bool IsSignedIn();
/// Asks for a sign-in; the completion gets the status that ended it (Success signs the player in).
void Authenticate(SignInInteractivity interactivity, SignInCompletion completion);
/// Signs the player out: IsSignedIn() is false when this returns. Nothing comes back.
void SignOut();
/// Reports score to the leaderboard of that id; the completion gets false when signed out or refused.
void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCompletion completion);
/// Shows the service's own screen of that leaderboard over the game. Nothing comes back.
void ShowLeaderboard(std::string_view leaderboardId);

}  // namespace GamesService
}  // namespace pd
