/*
 * Turns a button press into a purchase of ad-free time: it checks the gem count, plays the
 * matching sound and passes the purchase to NoAdsHandler.
 */
#include "playerdata/SetTheTimer.h"

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/SceneObject.h"
#include "playerdata/GemManager.h"
#include "playerdata/NoAdsHandler.h"

namespace pindrelle {

namespace {
// Equals the default of NoAdsHandler::costOFAction but is a separate number, so a change of that
// cost has to be made here too.
constexpr int kFewestGemsToTry = 10;
}

void SetTheTimer::Describe(pd::Fields<SetTheTimer>& f) {
  f.Field("_noAdsHandler", &SetTheTimer::_noAdsHandler);
  f.Operation("TimerConnection", &SetTheTimer::TimerConnection)
      .Operation("DisableIfPurchased", &SetTheTimer::DisableIfPurchased);
}

void SetTheTimer::OnStart() {
  _noAdsHandler = NoAdsHandler::Instance();
  DisableIfPurchased();
}

void SetTheTimer::TimerConnection() {
  SendStoreEvent("noAdsButton");
  SoundManager* sound = SoundManager::Instance();
  if (GemManager::gemAmount >= kFewestGemsToTry) {
    if (sound) sound->PlayCombo();
    // Looked up again because the reference stays empty when OnStart found no handler.
    if (!_noAdsHandler) _noAdsHandler = NoAdsHandler::Instance();
    if (_noAdsHandler) _noAdsHandler->SetNoAdsTimer();
  } else if (sound) {
    sound->PlayMiss();
  }
}

void SetTheTimer::DisableIfPurchased() {
  if (Read(kShowAds) == "false") Object().SetActive(false);
}

}  // namespace pindrelle
