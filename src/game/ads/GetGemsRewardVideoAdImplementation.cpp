/*
 * Gives gems for a rewarded video and works with the scene's RewardTimer to ration it. OnStart
 * binds the button to ShowRewardedVideoForGems, subscribes and starts the ad service; a press sets
 * willGetGems and shows the video; OnAdFinished grants the gems and tells the timer. The timer's
 * adWasViewd flag then decides whether OnAdReady may switch the button on again.
 */
#include "ads/GetGemsRewardVideoAdImplementation.h"

#include "common/StoredKeys.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "playerdata/GemGrant.h"
#include "playerdata/GemManager.h"
#include "playerdata/RewardTimer.h"

namespace pindrelle {

namespace {
// The object's path from its root, as a button binding names it.
std::string PathOf(const pd::SceneObject& object) {
  std::string path = object.Name();
  // Each ancestor goes in front, so an object Buy under Panel under Canvas gives
  // "Canvas/Panel/Buy".
  for (const pd::SceneObject* parent = object.Parent(); parent; parent = parent->Parent())
    path = parent->Name() + "/" + path;
  return path;
}
}  // namespace

void GetGemsRewardVideoAdImplementation::Describe(pd::Fields<GetGemsRewardVideoAdImplementation>& f) {
  f.Field("myButton", &GetGemsRewardVideoAdImplementation::myButton)
      .Field("myPlacementId", &GetGemsRewardVideoAdImplementation::myPlacementId)
      .Field("gemsAdded", &GetGemsRewardVideoAdImplementation::gemsAdded)
      .Field("gemManager", &GetGemsRewardVideoAdImplementation::gemManager)
      .Field("willGetGems", &GetGemsRewardVideoAdImplementation::willGetGems)
      .Field("_rewardTimer", &GetGemsRewardVideoAdImplementation::_rewardTimer)
      .Field("_gameId", &GetGemsRewardVideoAdImplementation::_gameId);
  f.Operation("ShowRewardedVideoForGems", &GetGemsRewardVideoAdImplementation::ShowRewardedVideoForGems);
}

void GetGemsRewardVideoAdImplementation::OnStart() {
  _rewardTimer = pd::FindOfType<RewardTimer>();
  // The binding finds its receiver by path and the operation by name, so the string must match the
  // one in Describe. The path is this object's, as the button may sit on another.
  if (pd::Button* button = myButton.Get())
    button->onClick.push_back(pd::UiBinding{PathOf(Object()), kTypeName, "ShowRewardedVideoForGems", nullptr});
  // Subscribed before Initialize, so a callback raised while the service starts is not missed; the
  // timer that OnAdReady reads is already found by then.
  pd::VideoAds::Installed().AddListener(*this, Life());
  if (_gameId.empty()) _gameId = pd::Settings::Text("videoAdGameId", "");
  pd::VideoAds::Installed().Initialize(_gameId);
  gemManager = pd::FindOfType<GemManager>();
}

void GetGemsRewardVideoAdImplementation::ShowRewardedVideoForGems() {
  willGetGems = true;
  pd::VideoAds::Installed().Show(myPlacementId);
  if (pd::Application::IsStoreInstall())
    pd::Analytics::Installed().AdStart(true, pd::VideoAds::Installed().NetworkName(), myPlacementId);
}

// Without a reward timer in the scene the video is not rationed.
void GetGemsRewardVideoAdImplementation::OnAdReady(std::string_view placement) {
  if (placement != myPlacementId) return;
  pd::Button* button = myButton.Get();
  const RewardTimer* timer = _rewardTimer.Get();
  // A video that loads after the day's reward leaves the button as it is.
  if (button && !(timer && timer->adWasViewd)) button->interactable = true;
}

void GetGemsRewardVideoAdImplementation::OnAdError(std::string_view message) { pd::Log::Warning(std::string(message)); }

void GetGemsRewardVideoAdImplementation::OnAdFinished(std::string_view placement, pd::ShowResult result) {
  if (placement != myPlacementId || !willGetGems) return;
  if (result == pd::ShowResult::Failed) pd::Log::Warning("The ad did not finish due to an error.");
  if (result != pd::ShowResult::Finished) return;
  // The guard lives to the end of the function, so the timer's handler below runs inside it too.
  const StoredTogether reward;  // the gems and the day they were given: a kill leaves both or neither
  GrantGems(gemsAdded, gemManager);
  willGetGems = false;
  if (RewardTimer* timer = _rewardTimer.Get()) {
    timer->adWasViewd = true;
    timer->DailyAdRewardHandler();
  }
}

}  // namespace pindrelle
