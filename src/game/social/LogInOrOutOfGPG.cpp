/*
 * One button signs the player in to or out of the games service, and its picture follows the
 * service. The flag links the two halves: OnStart and OnFrame copy the service's state into it and
 * redraw, while a press only reads it to choose between signing out and an interactive sign-in.
 */
#include "social/LogInOrOutOfGPG.h"

#include <string>

#include "platform/GamesService.h"
#include "social/NotifyPlayerMessage.h"

namespace pindrelle {

void LogInOrOutOfGPG::Describe(pd::Fields<LogInOrOutOfGPG>& f) {
  f.Field("logoutImageObj", &LogInOrOutOfGPG::logoutImageObj)
      .Field("isPlayerAuthenticatedInGPG", &LogInOrOutOfGPG::isPlayerAuthenticatedInGPG);
  f.Operation("LogInOrOut", &LogInOrOutOfGPG::LogInOrOut);
}

void LogInOrOutOfGPG::OnStart() {
  isPlayerAuthenticatedInGPG = pd::GamesService::Installed().IsSignedIn();
  ShowLook();
}

void LogInOrOutOfGPG::OnFrame() {
  if (pd::GamesService::Installed().IsSignedIn() == isPlayerAuthenticatedInGPG) return;
  // The two values differ here, so flipping the flag makes it equal the service's state without a
  // second query.
  isPlayerAuthenticatedInGPG = !isPlayerAuthenticatedInGPG;
  ShowLook();
}

// The flag itself is left to the per-frame check, which sees the service's new state.
void LogInOrOutOfGPG::LogInOrOut() {
  if (isPlayerAuthenticatedInGPG) {
    pd::GamesService::Installed().SignOut();
    NotifyPlayerMessage::ShowMessageToPlayer("You signed out");
    return;
  }
  pd::GamesService::Installed().Authenticate(pd::SignInInteractivity::Interactive, [](pd::SignInStatus status) {
    // AlreadyInProgress means an earlier request is still running, so the player is not told of a
    // failure.
    if (status == pd::SignInStatus::Success || status == pd::SignInStatus::AlreadyInProgress) return;
    NotifyPlayerMessage::ShowMessageToPlayer("Could not log you in. " + std::string(pd::SignInStatusName(status)));
  });
}

void LogInOrOutOfGPG::ShowLook() const {
  if (pd::SceneObject* look = logoutImageObj.Get()) look->SetActive(isPlayerAuthenticatedInGPG);
}

}  // namespace pindrelle
