// The installed games service, what the game meets while none is, and the sign-in status names.
#include "platform/GamesService.h"

#include <array>
#include <string>
#include <utility>

#include "services/common/Installed.h"

namespace pd {

namespace {

// No games service: calls are dropped with a warning (their completions never come), and
// nobody is signed in.
class MissingGamesService final : public GamesService {
 public:
  void Activate(bool) override { Drop("Activate"); }
  bool IsSignedIn() const override { return false; }
  // The completion is destroyed uncalled, so a caller that waits for it must not depend on an
  // answer.
  void Authenticate(SignInInteractivity, SignInCompletion) override { Drop("Authenticate"); }
  void SignOut() override { Drop("SignOut"); }
  void ReportScore(std::int64_t, std::string_view, ReportCompletion) override { Drop("ReportScore"); }
  void ShowLeaderboard(std::string_view) override { Drop("ShowLeaderboard"); }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("games service", call, "games service"); }
};

// One row of the table that both name lookups search, which keeps the two directions in step.
struct StatusName {
  SignInStatus status;
  std::string_view name;
};

// The size is part of the type, so a tenth status needs the 9 raised as well.
constexpr std::array<StatusName, 9> kStatusNames{{
    {SignInStatus::Success, "Success"},
    {SignInStatus::UiSignInRequired, "UiSignInRequired"},
    {SignInStatus::DeveloperError, "DeveloperError"},
    {SignInStatus::NetworkError, "NetworkError"},
    {SignInStatus::InternalError, "InternalError"},
    {SignInStatus::Canceled, "Canceled"},
    {SignInStatus::AlreadyInProgress, "AlreadyInProgress"},
    {SignInStatus::Failed, "Failed"},
    {SignInStatus::NotAuthenticated, "NotAuthenticated"},
}};

}  // namespace

std::string_view SignInStatusName(SignInStatus status) {
  for (const StatusName& entry : kStatusNames)
    if (entry.status == status) return entry.name;
  // A value outside the table reads as "Failed", so its name does not lead back to the same value.
  return "Failed";
}

// The match is exact and case-sensitive: "Canceled" is found, "canceled" gives nullopt, which the
// caller can tell apart from the real status Failed.
std::optional<SignInStatus> SignInStatusFromName(std::string_view name) {
  for (const StatusName& entry : kStatusNames)
    if (entry.name == name) return entry.status;
  return std::nullopt;
}

GamesService& GamesService::Installed() {
  static MissingGamesService missing;
  // Looked up on each call, so a service installed later is found by the next call but not through
  // a reference kept from before.
  return services::Installed<GamesService>::Or(missing);
}

}  // namespace pd
