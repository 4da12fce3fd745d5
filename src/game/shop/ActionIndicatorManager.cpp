/*
 * Lights or darkens the upgrades-shop markers by comparing the stored coins with the stored
 * prices. A routine started at scene start runs the first check after a delay, and
 * BallUpgradesManager asks for another whenever it refreshes its buttons. The cosmetics marker has
 * its own pair of methods and is not touched by the price check.
 */
#include "shop/ActionIndicatorManager.h"

#include <algorithm>

#include "common/StoredKeys.h"
#include "shop/BallUpgrades.h"
#include "shop/UpgradesList.h"

namespace pindrelle {

namespace {
constexpr double kCheckDelaySeconds = 2.0;  // real time, after the scene's own set-up
}

// One covered price is enough. While no price has been written, the defaults 200, 500, 400 and 600
// apply: 250 coins give true through the colour price alone, 150 give false.
bool AnyShopPriceAffordable(int money) {
  return money >= Read(kCurrentColorPrice) ||
         std::any_of(kUpgradePriceKeys.begin(), kUpgradePriceKeys.end(),
                     [money](const IntKey* price) { return money >= Read(*price); });
}

void ActionIndicatorManager::Describe(pd::Fields<ActionIndicatorManager>& f) {
  f.Field("_gameShopActionIndicator", &ActionIndicatorManager::_gameShopActionIndicator)
      .Field("_cosmeticShopActionIndicator", &ActionIndicatorManager::_cosmeticShopActionIndicator);
  f.Operation("CheckTheConditionsForIndicatorActivationGameItems",
              &ActionIndicatorManager::CheckTheConditionsForIndicatorActivationGameItems)
      .Operation("ActivateMarkerForAction", &ActionIndicatorManager::ActivateMarkerForAction)
      .Operation("DeactivateMarkerForAction", &ActionIndicatorManager::DeactivateMarkerForAction)
      .Operation("ActivateMarkerForCosmetics", &ActionIndicatorManager::ActivateMarkerForCosmetics)
      .Operation("DeactivateMarkerForCosmetics", &ActionIndicatorManager::DeactivateMarkerForCosmetics);
}

void ActionIndicatorManager::OnStart() {
  // This is a static of UpgradesList, so it can be filled here without an instance of that class.
  UpgradesList::amountOfColorsBought = Read(kAmountOfColorsBought);
  StartRoutine(CheckAfterLoading());
}

pd::Routine ActionIndicatorManager::CheckAfterLoading() {
  // Waiting in real time keeps a paused or slowed game clock from holding the check back.
  co_await pd::WaitRealSeconds(kCheckDelaySeconds);
  if (!_gameShopActionIndicator.empty()) CheckTheConditionsForIndicatorActivationGameItems();
}

void ActionIndicatorManager::CheckTheConditionsForIndicatorActivationGameItems() {
  // The balance is read at each call, so coins must be stored before this is called.
  SetGameShopMarkers(AnyShopPriceAffordable(Read(kPlayerCurrentMoney)));
}

void ActionIndicatorManager::ActivateMarkerForAction() { SetGameShopMarkers(true); }
void ActionIndicatorManager::DeactivateMarkerForAction() { SetGameShopMarkers(false); }

void ActionIndicatorManager::ActivateMarkerForCosmetics() {
  if (_cosmeticShopActionIndicator) _cosmeticShopActionIndicator->SetActive(true);
}
void ActionIndicatorManager::DeactivateMarkerForCosmetics() {
  if (_cosmeticShopActionIndicator) _cosmeticShopActionIndicator->SetActive(false);
}

void ActionIndicatorManager::SetGameShopMarkers(bool active) {
  // Entries may be empty references; they are skipped and the remaining markers still switch.
  for (const pd::Ref<pd::SceneObject>& marker : _gameShopActionIndicator)
    if (marker) marker->SetActive(active);
}

}  // namespace pindrelle
