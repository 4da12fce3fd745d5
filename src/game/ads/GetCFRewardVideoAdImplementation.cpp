/*
 * Pays coins for a rewarded video started from this object's button. OnStart takes the button's
 * first state from the ad service and subscribes to it; a press sets willGetCF and shows the
 * video; OnAdFinished adds the bonus to the stored money, clears the flag and refreshes the shop.
 * The callbacks name a placement, so both handlers drop those of other placements first.
 */
#include "ads/GetCFRewardVideoAdImplementation.h"

#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "playerdata/MoneyManagement.h"
#include "shop/BallUpgradesManager.h"
#include "shop/UpgradesList.h"

namespace pindrelle {

namespace {
// The shop on screen shows the new coins at once: its money labels, and which upgrades and
// colours they buy now.
void ShowNewBalance() {
  for (MoneyManagement* label : pd::FindAllOfType<MoneyManagement>()) label->RefreshLabel();
  if (BallUpgradesManager* upgrades = pd::FindOfType<BallUpgradesManager>()) upgrades->ButtonDeactovation();
  if (UpgradesList* colours = pd::FindOfType<UpgradesList>()) colours->HandleEachColor();
}
}  // namespace

void GetCFRewardVideoAdImplementation::Describe(pd::Fields<GetCFRewardVideoAdImplementation>& f) {
  f.Field("myButton", &GetCFRewardVideoAdImplementation::myButton)
      .Field("myPlacementId", &GetCFRewardVideoAdImplementation::myPlacementId)
      .Field("bonusAmount", &GetCFRewardVideoAdImplementation::bonusAmount)
      .Field("willGetCF", &GetCFRewardVideoAdImplementation::willGetCF);
  f.Operation("ShowRewardedVideoForCF", &GetCFRewardVideoAdImplementation::ShowRewardedVideoForCF);
}

void GetCFRewardVideoAdImplementation::OnStart() {
  myButton = Object().GetComponent<pd::Button>();
  // The placement may have become ready before this object started listening, so its state is
  // asked for here; later changes arrive through OnAdReady.
  if (pd::Button* button = myButton.Get()) button->interactable = pd::VideoAds::Installed().IsReady(myPlacementId);
  pd::VideoAds::Installed().AddListener(*this, Life());
}

void GetCFRewardVideoAdImplementation::ShowRewardedVideoForCF() {
  willGetCF = true;
  pd::VideoAds::Installed().Show(myPlacementId);
}

void GetCFRewardVideoAdImplementation::OnAdReady(std::string_view placement) {
  if (placement != myPlacementId) return;
  if (pd::Button* button = myButton.Get()) button->interactable = true;
}

// Only a video of this button's placement pays; a skipped one leaves the bonus pending.
void GetCFRewardVideoAdImplementation::OnAdFinished(std::string_view placement, pd::ShowResult result) {
  // A finish that no press here asked for pays nothing; the flag is cleared only on payment, so
  // one request cannot pay twice.
  if (placement != myPlacementId || !willGetCF) return;
  if (result == pd::ShowResult::Failed) pd::Log::Warning("The ad did not finish due to an error.");
  if (result != pd::ShowResult::Finished) return;
  Write(kPlayerCurrentMoney, SaturatingAdd(Read(kPlayerCurrentMoney), bonusAmount));
  willGetCF = false;
  ShowNewBalance();
}

}  // namespace pindrelle
