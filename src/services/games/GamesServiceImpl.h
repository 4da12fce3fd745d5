#pragma once
// What pd::GamesService forwards to: the local stand-in here, a real games service on a phone.
// Start-up installs one; the platform header's contract binds every implementation.
#include <cstdint>
#include <string_view>

#include "platform/GamesService.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One games service behind pd::GamesService (the same operations, the same contract).
class GamesServiceImpl {
 public:
  virtual ~GamesServiceImpl() = default;
  /// pd::GamesService::Activate: debug logging, the game's social platform.
  virtual void Activate(bool debugLogging) = 0;
  /// pd::GamesService::IsSignedIn: answered at once.
  virtual bool IsSignedIn() const = 0;
  /// pd::GamesService::Authenticate: the completion runs once, later, from the main thread.
  virtual void Authenticate(SignInInteractivity interactivity, GamesService::SignInCompletion completion) = 0;
  /// pd::GamesService::SignOut: signed out on return.
  virtual void SignOut() = 0;
  /// pd::GamesService::ReportScore: the completion runs once, later, from the main thread.
  virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                           GamesService::ReportCompletion completion) = 0;
  /// pd::GamesService::ShowLeaderboard: nothing comes back.
  virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "games service";
  static constexpr const char* kWhat = "games service";
};

/// Makes service the one pd::GamesService forwards to (see services/common/Installed.h).
inline void InstallGamesService(GamesServiceImpl* service) { Installed<GamesServiceImpl>::Install(service); }

}  // namespace pd::services
