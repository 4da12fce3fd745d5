// pd::GamesService over the installed service, and the sign-in status names.
#include <array>
#include <string>
#include <utility>

#include "services/games/GamesServiceImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using GamesServiceSlot = services::Installed<services::GamesServiceImpl>;

namespace {

struct StatusName {
  SignInStatus status;
  std::string_view name;
};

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
  return "Failed";
}

std::optional<SignInStatus> SignInStatusFromName(std::string_view name) {
  for (const StatusName& entry : kStatusNames)
    if (entry.name == name) return entry.status;
  return std::nullopt;
}

namespace GamesService {

void Activate(bool debugLogging) {
  if (auto* service = GamesServiceSlot::For("Activate")) service->Activate(debugLogging);
}

bool IsSignedIn() { return GamesServiceSlot::Get() && GamesServiceSlot::Get()->IsSignedIn(); }

void Authenticate(SignInInteractivity interactivity, SignInCompletion completion) {
  if (auto* service = GamesServiceSlot::For("Authenticate"))
    service->Authenticate(interactivity, std::move(completion));
}

void SignOut() {
  if (auto* service = GamesServiceSlot::For("SignOut")) service->SignOut();
}

void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCompletion completion) {
  if (auto* service = GamesServiceSlot::For("ReportScore"))
    service->ReportScore(score, leaderboardId, std::move(completion));
}

void ShowLeaderboard(std::string_view leaderboardId) {
  if (auto* service = GamesServiceSlot::For("ShowLeaderboard")) service->ShowLeaderboard(leaderboardId);
}

}  // namespace GamesService
}  // namespace pd
