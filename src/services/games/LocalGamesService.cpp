/*
 * Answers games calls along two routes: a result that is already known goes straight to the due
 * queue, while one that is not waits in a pending queue until EndSignIn or EndReport supplies it.
 * Both routes end in due_, which Pump runs, so no completion runs inside the call that asked for
 * it. The signedIn_ flag changes as soon as an answer is given, before its completion runs, and it
 * decides how later silent sign-ins and reports are answered.
 */
#include "services/games/LocalGamesService.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

void RecordGamesCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "games"}, {"call", call}};
  // Fields are merged last, so a field named like one of the three fixed keys would replace it.
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

}  // namespace

void LocalGamesService::Activate(bool debugLogging) { RecordGamesCall("activate", {{"debugLogging", debugLogging}}); }

void LocalGamesService::Authenticate(SignInInteractivity interactivity, GamesService::SignInCompletion completion) {
  const bool silent = interactivity == SignInInteractivity::Silent;
  RecordGamesCall("signin", {{"silent", silent}});
  if (mode_ == Mode::Scripted) {
    pendingSignIns_.Push(std::move(completion));
    return;
  }
  // The window's stand-in remembers no account between runs: a silent sign-in succeeds only
  // while already signed in; the prompt waits for the player's answer.
  if (silent) {
    AnswerSignIn(std::move(completion), signedIn_ ? SignInStatus::Success : SignInStatus::UiSignInRequired);
    return;
  }
  // Queued before the sheet appears, because both buttons end in EndSignIn, which throws when
  // nothing is pending.
  pendingSignIns_.Push(std::move(completion));
  sheet_.Show(
      "Sign in",
      {"Sign in to the games service", "to keep your total on the leaderboard", "(stand-in service: a local player)"},
      {{"Sign in", [this] { EndSignIn(SignInStatus::Success); }},
       {"Cancel", [this] { EndSignIn(SignInStatus::Canceled); }}});
}

void LocalGamesService::SignOut() {
  RecordGamesCall("signout");
  signedIn_ = false;
}

void LocalGamesService::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                    GamesService::ReportCompletion completion) {
  RecordGamesCall("report", {{"score", score}, {"leaderboard", leaderboardId}, {"signedIn", signedIn_}});
  // Keeps the last score, not the best: 50 followed by 30 on the same leaderboard leaves 30.
  if (signedIn_ && mode_ == Mode::Windowed) reported_[std::string(leaderboardId)] = score;
  // Signed out, a report fails in either mode; signed in, it succeeds in a window and waits for
  // EndReport when scripted. The result is captured now, so a sign-out before the next Pump does
  // not change it.
  if (!signedIn_ || mode_ == Mode::Windowed) {
    Due([completion = std::move(completion), success = signedIn_] {
      if (completion) completion(success);
    });
    return;
  }
  pendingReports_.Push(std::move(completion));
}

void LocalGamesService::ShowLeaderboard(std::string_view leaderboardId) {
  RecordGamesCall("leaderboard", {{"leaderboard", leaderboardId}, {"signedIn", signedIn_}});
  if (mode_ != Mode::Windowed) return;
  const auto total = reported_.find(leaderboardId);
  sheet_.Show("Leaderboard",
              {"Total score", total == reported_.end() ? "no score reported yet" : std::to_string(total->second),
               "(stand-in service: this device only)"},
              {{"Close", nullptr}});
}

void LocalGamesService::EndSignIn(SignInStatus status) {
  GamesService::SignInCompletion completion =
      pendingSignIns_.TakeOldest("games: no sign-in is pending (the game has not asked for one)");
  AnswerSignIn(std::move(completion), status);
}

void LocalGamesService::EndReport(bool success) {
  GamesService::ReportCompletion completion =
      pendingReports_.TakeOldest("games: no score report is pending (a report made while signed out fails at once)");
  Due([completion = std::move(completion), success] {
    if (completion) completion(success);
  });
}

void LocalGamesService::AnswerSignIn(GamesService::SignInCompletion completion, SignInStatus status) {
  // Other statuses leave the flag alone, so a cancelled prompt does not sign out a player who was
  // already signed in.
  if (status == SignInStatus::Success) signedIn_ = true;
  Due([completion = std::move(completion), status] {
    if (completion) completion(status);
  });
}

void LocalGamesService::Pump() { due_.Run("games service"); }

// Waiting completions are discarded without being called, so nothing from before the reset can
// answer into the fresh run.
void LocalGamesService::Reset(Mode mode) {
  mode_ = mode;
  signedIn_ = false;
  pendingSignIns_.Clear();
  pendingReports_.Clear();
  due_.Clear();
  reported_.clear();
  sheet_.Hide();
}

}  // namespace pd::services
