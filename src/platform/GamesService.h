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

/// The online games service. The game reaches the installed one through
/// GamesService::Installed().
class GamesService {
 public:
  /// Called once with the status that ended a sign-in.
  using SignInCompletion = std::function<void(SignInStatus status)>;
  /// Called once with true when the service stored the score, false when it did not.
  using ReportCompletion = std::function<void(bool success)>;

  /// The service start-up installed (the local stand-in here, a real games service on a phone).
  /// While none is, every call is dropped with a warning (its completion never comes) and
  /// IsSignedIn answers false.
  static GamesService& Installed();

  virtual ~GamesService() = default;
  /// Sets the service's debug logging and makes it the game's social platform (leaderboard, reports).
  virtual void Activate(bool debugLogging) = 0;
  /// True while a player is signed in; answered at once, cheap enough for every frame.
  virtual bool IsSignedIn() const = 0;
  /// Asks for a sign-in; the completion gets the status that ended it (Success signs the player in).
  virtual void Authenticate(SignInInteractivity interactivity, SignInCompletion completion) = 0;
  /// Signs the player out: IsSignedIn() is false when this returns. Nothing comes back.
  virtual void SignOut() = 0;
  /// Reports score to the leaderboard of that id; the completion gets false when signed out or refused.
  virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCompletion completion) = 0;
  /// Shows the service's own screen of that leaderboard over the game. Nothing comes back.
  virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
};

}  // namespace pd
