/*
 * Serves two buttons: one opens the total-score leaderboard through the games service, the other
 * opens an address taken from the settings. OnStart activates the service that ShowLeaderboard
 * then uses.
 */
#include "social/SocialButtonActions.h"

#include "platform/Application.h"
#include "platform/GamesService.h"
#include "platform/Settings.h"
#include "social/GameServiceIds.h"

namespace pindrelle {

void SocialButtonActions::Describe(pd::Fields<SocialButtonActions>& f) {
  f.Operation("ShowLeaderboard", &SocialButtonActions::ShowLeaderboard)
      .Operation("LikeFbPage", &SocialButtonActions::LikeFbPage);
}

void SocialButtonActions::OnStart() { pd::GamesService::Installed().Activate(true); }

// A failed sign-in from here is silent: the player may press again.
void SocialButtonActions::ShowLeaderboard() {
  if (pd::GamesService::Installed().IsSignedIn()) {
    pd::GamesService::Installed().ShowLeaderboard(GameServiceIds::leaderboard_total_score());
    return;
  }
  pd::GamesService::Installed().Authenticate(pd::SignInInteractivity::Interactive, [](pd::SignInStatus status) {
    // Any other status, AlreadyInProgress included, ends here with no leaderboard opened.
    if (status == pd::SignInStatus::Success)
      pd::GamesService::Installed().ShowLeaderboard(GameServiceIds::leaderboard_total_score());
  });
}

void SocialButtonActions::LikeFbPage() { pd::Application::OpenUrl(pd::Settings::Text("socialPageUrl", "")); }

}  // namespace pindrelle
