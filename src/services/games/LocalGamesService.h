#pragma once
// The games service's local stand-in. Every call it gets is recorded in the event log as
// {"kind":"service","service":"games","call":…}. Headless it waits for the protocol's
// `service games …` answers; in a window the player answers its sign-in prompt with the mouse,
// a report succeeds while signed in, and the leaderboard screen shows the total reported last.
// Completions wait for the next Pump.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "platform/GamesService.h"
#include "services/common/DueCalls.h"
#include "services/common/PendingCalls.h"
#include "services/sheets/ServiceSheet.h"

namespace pd::services {

class LocalGamesService final : public GamesService {
 public:
  enum class Mode {
    Scripted,  ///< headless: sign-ins and reports wait for the protocol
    Windowed,  ///< in a window: the stand-in answers every call itself
  };

  explicit LocalGamesService(Mode mode = Mode::Scripted) : mode_(mode) {}

  // The service's operations: contract in platform/GamesService.h; each call is recorded.
  void Activate(bool debugLogging) override;
  bool IsSignedIn() const override { return signedIn_; }
  void Authenticate(SignInInteractivity interactivity, GamesService::SignInCompletion completion) override;
  void SignOut() override;
  void ReportScore(std::int64_t score, std::string_view leaderboardId,
                   GamesService::ReportCompletion completion) override;
  void ShowLeaderboard(std::string_view leaderboardId) override;

  /// The player signs in or out elsewhere (`service games signedin`); nothing pending ends.
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  /// Ends the oldest pending sign-in with status (`service games signin`); Success signs the
  /// player in. Throws std::logic_error when no sign-in is pending.
  void EndSignIn(SignInStatus status);
  /// Ends the oldest pending score report (`service games report`). Throws std::logic_error
  /// when no report is pending.
  void EndReport(bool success);
  /// Sign-ins and reports that wait for the protocol's answer.
  std::size_t PendingSignIns() const { return pendingSignIns_.Size(); }
  std::size_t PendingReports() const { return pendingReports_.Size(); }

  /// Once a frame: calls the completions answered before this call, oldest first; those
  /// answered while it runs wait for the next Pump. A completion that throws is logged.
  void Pump();
  /// A fresh start in mode: signed out, nothing pending, nothing due.
  void Reset(Mode mode);

 private:
  void Due(std::function<void()> completion) { due_.Add(std::move(completion)); }
  void AnswerSignIn(GamesService::SignInCompletion completion, SignInStatus status);

  Mode mode_ = Mode::Scripted;
  bool signedIn_ = false;
  PendingCalls<GamesService::SignInCompletion> pendingSignIns_{"games: sign-ins"};
  PendingCalls<GamesService::ReportCompletion> pendingReports_{"games: score reports"};
  DueCalls due_;
  std::map<std::string, std::int64_t, std::less<>> reported_;  // the window's leaderboard screens
  ServiceSheet sheet_;
};

}  // namespace pd::services
