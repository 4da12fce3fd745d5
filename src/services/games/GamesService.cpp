// pd::GamesService over the installed service, and the sign-in status names.
#include <array>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "services/games/GamesServiceImpl.h"

namespace pd {
namespace {

struct StatusName {
  SignInStatus status;
  std::string_view name;
};

// One table serves both directions, so a name given by SignInStatusName is read back by
// SignInStatusFromName as the same status. A new status needs a row here and a larger array size.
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

// Returns a reference to the pointer itself, so InstallGamesService can assign through it. It
// starts as nullptr on first use, and the service is not owned: nothing here deletes it.
services::GamesServiceImpl*& InstalledGamesService() {
  static services::GamesServiceImpl* installed = nullptr;
  return installed;
}

// The installed service, or nullptr with a warning naming the call that is dropped.
services::GamesServiceImpl* GamesServiceFor(std::string_view call) {
  services::GamesServiceImpl* service = InstalledGamesService();
  if (!service) Log::Warning("games service: " + std::string(call) + " dropped: no games service is installed");
  return service;
}

}  // namespace

// A value without a row reads as "Failed", so it does not survive a round trip through its name.
std::string_view SignInStatusName(SignInStatus status) {
  for (const StatusName& entry : kStatusNames)
    if (entry.status == status) return entry.name;
  return "Failed";
}

// The match is exact and case-sensitive; an unknown name gives an empty optional, which leaves the
// wording of the error to the caller.
std::optional<SignInStatus> SignInStatusFromName(std::string_view name) {
  for (const StatusName& entry : kStatusNames)
    if (entry.name == name) return entry.status;
  return std::nullopt;
}

namespace services {
void InstallGamesService(GamesServiceImpl* service) { InstalledGamesService() = service; }
}  // namespace services

namespace GamesService {

void Activate(bool debugLogging) {
  if (auto* service = GamesServiceFor("Activate")) service->Activate(debugLogging);
}

// Looks at the pointer directly instead of through GamesServiceFor, so asking while nothing is
// installed gives false without a warning.
bool IsSignedIn() { return InstalledGamesService() && InstalledGamesService()->IsSignedIn(); }

// With no service installed the completion is destroyed without being called, so the caller must
// not count on an answer in that case.
void Authenticate(SignInInteractivity interactivity, SignInCompletion completion) {
  if (auto* service = GamesServiceFor("Authenticate")) service->Authenticate(interactivity, std::move(completion));
}

void SignOut() {
  if (auto* service = GamesServiceFor("SignOut")) service->SignOut();
}

void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCompletion completion) {
  if (auto* service = GamesServiceFor("ReportScore")) service->ReportScore(score, leaderboardId, std::move(completion));
}

void ShowLeaderboard(std::string_view leaderboardId) {
  if (auto* service = GamesServiceFor("ShowLeaderboard")) service->ShowLeaderboard(leaderboardId);
}

}  // namespace GamesService
}  // namespace pd
