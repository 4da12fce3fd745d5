/*
 * Shares the store link from a one-press button and pays gems at the end. OnWake finds the gem
 * display and readies the SDK, FacebookShare starts the share, and ShareEnded later turns the
 * outcome into one event, granting gems in its last branch alone. The static shareWasClicked
 * carries the press from one scene's button to the next.
 */
#include "social/ShareOnFbActions.h"

#include "common/StoreAnalytics.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/SocialNetwork.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "playerdata/GemGrant.h"
#include "playerdata/GemManager.h"

namespace pindrelle {

namespace {

// The gems do not depend on the install; only the events do.
void ShareEnded(const pd::ShareOutcome& outcome, int gems, pd::Ref<GemManager> display) {
  // Cancellation is tested first, so an outcome that also carries an error text counts as
  // cancelled.
  if (outcome.cancelled) {
    SendStoreEvent("FacebookShareCanceled");
  } else if (!outcome.error.empty()) {
    SendStoreEvent("FacebookShareError");
  } else if (!outcome.postId.empty()) {
    SendStoreEvent("FacebookShareEmpty");
  } else {
    SendStoreEvent("FacebookShareCompleted");
    GrantGems(gems, display);
  }
}

}  // namespace

void ShareOnFbActions::Describe(pd::Fields<ShareOnFbActions>& f) {
  f.Static("shareWasClicked", &shareWasClicked)
      .Field("gemManager", &ShareOnFbActions::gemManager)
      .Field("gemRewardAmount", &ShareOnFbActions::gemRewardAmount);
  f.Operation("FacebookShare", &ShareOnFbActions::FacebookShare);
}

void ShareOnFbActions::OnWake() {
  // Hiding does not end the method: the display lookup and the SDK setup below still run for a
  // hidden button.
  if (shareWasClicked) Object().SetActive(false);
  gemManager = pd::FindOfType<GemManager>();
  if (pd::SocialNetwork::Installed().IsInitialized()) {
    pd::SocialNetwork::Installed().ActivateApp();
    return;
  }
  pd::SocialNetwork::Installed().Initialize(
      [] {
        // This callback does not by itself mean that the setup worked, so the state is asked
        // again.
        if (pd::SocialNetwork::Installed().IsInitialized())
          pd::SocialNetwork::Installed().ActivateApp();
        else
          pd::Log::Error("Couldn't Initialize FB");
      },
      [](bool gameShown) { pd::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); });
}

// The amount is taken now: the completion may come after this button's scene is gone.
void ShareOnFbActions::FacebookShare() {
  pd::SocialNetwork::Installed().ShareLink(
      pd::Settings::Text("storePageUrl", ""), kTitle, kDescription, pd::Settings::Text("sharePictureUrl", ""),
      [gems = gemRewardAmount, display = gemManager](const pd::ShareOutcome& outcome) {
        ShareEnded(outcome, gems, display);
      });
  SendStoreEvent("FacebookShareStarted");
  Object().SetActive(false);
  // Set at the press and not at completion, so a cancelled or failed share uses the button up too.
  shareWasClicked = true;
}

}  // namespace pindrelle
