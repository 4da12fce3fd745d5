/*
 * Counts scene changes and, past a threshold, launches the in-app review. OnWake settles which
 * manager lives, OnStart asks for a ticket and subscribes to scene changes, and RateTheGame
 * launches with whatever ticket has arrived by then. The ticket comes through a callback, so a
 * launch may run while _playReviewInfo is still empty.
 */
#include "social/RateTheGameManager.h"

#include <string>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/World.h"

namespace pindrelle {

void RateTheGameManager::Describe(pd::Fields<RateTheGameManager>& f) {
  f.Static("counter", &counter).Static("_instance", &_instance);
  // The ticket's id, 0 while no flow was granted.
  f.Property<int>("_playReviewInfo",
                  [](const RateTheGameManager& m) { return m._playReviewInfo ? m._playReviewInfo->id : 0; });
  f.Operation("RateTheGame", &RateTheGameManager::RateTheGame);
}

void RateTheGameManager::OnWake() {
  // A later copy leaves before it touches _instance, so the first manager stays the registered one
  // and keeps its ticket.
  if (_instance && _instance.Get() != this) {
    pd::Destroy(Object());
    return;
  }
  _instance = this;
  pd::KeepAcrossScenes(Object());
}

void RateTheGameManager::OnStart() {
  const pd::Ref<RateTheGameManager> self(this);
  pd::InAppReview::Installed().RequestReviewFlow(
      [self](std::optional<pd::ReviewTicket> ticket, pd::ReviewErrorCode error) {
        if (error != pd::ReviewErrorCode::NoError) {
          pd::Log::Error("reauest flow operation error:  " + std::string(pd::ReviewErrorCodeName(error)));
          return;
        }
        // The answer may come after the manager is gone; going through self instead of this then
        // drops the ticket.
        if (RateTheGameManager* manager = self.Get()) manager->_playReviewInfo = ticket;
      });
  pd::Scenes::OnActiveSceneChanged(*this, [this](const std::string&, const std::string&) { OnSceneChanged(); });
}

void RateTheGameManager::OnSceneChanged() {
  ++counter;
  // With counter at 11 the test 11 > 11 fails, at 12 it passes, and each later change launches
  // again.
  if (counter > kChangesBeforePrompt) RateTheGame();
}

// Both events go out for every install, not only store installs.
void RateTheGameManager::RateTheGame() {
  pd::InAppReview::Installed().LaunchReviewFlow(_playReviewInfo, [](pd::ReviewErrorCode error) {
    if (error != pd::ReviewErrorCode::NoError) {
      pd::Analytics::Installed().CustomEvent("RatingPopupError");
      pd::Log::Error("Request flow operation error: " + std::string(pd::ReviewErrorCodeName(error)) + " ");
      return;
    }
    pd::Analytics::Installed().CustomEvent("RatingPopupShown");
  });
}

}  // namespace pindrelle
