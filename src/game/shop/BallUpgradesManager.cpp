/*
 * Sells the three ball upgrades and keeps their prices, labels and buttons in step with the stored
 * coins. Waking loads the stages and values and stores the prices derived from them; the labels
 * and buttons follow after a delay. Each purchase runs in one write group: PayForStage takes the
 * coins and raises the stage, the handler changes its own value, and AfterPurchase derives the new
 * prices and refreshes the display. The member fields mirror stored keys, so a change to one has
 * to be written to the other.
 */
#include "shop/BallUpgradesManager.h"

#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "shop/ActionIndicatorManager.h"
#include "shop/BallUpgrades.h"
#include "shop/UpgradesList.h"

namespace pindrelle {

namespace {
constexpr double kLoadWaitSeconds = 2.0;  // real time; the curtain blocks input for 2.5 s
constexpr float kBouncinessStep = 0.05f;
constexpr float kBallSizeStep = 0.5f;
constexpr float kMassStep = 0.5f;

// The last decimal is rounded, not cut: 105.26 with 0 decimals gives "105", and 0.55 with 2 gives
// "0.55".
std::string Fixed(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

void SetText(const pd::Ref<pd::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetInteractable(const pd::Ref<pd::Button>& button, bool interactable) {
  if (button) button->interactable = interactable;
}
}  // namespace

std::int32_t UpgradePrice(std::int32_t basePrice, std::int32_t stage) {
  // With base 500, stage 0 costs 500, stage 1 costs 1000 and stage 3 costs 4000. At stage 11 the
  // base of 600 reaches 1228800, still exact in a float; a higher stage limit or base must keep
  // the result within 32 bits.
  return static_cast<std::int32_t>(std::exp2(static_cast<float>(stage)) * static_cast<float>(basePrice));
}

void BallUpgradesManager::Describe(pd::Fields<BallUpgradesManager>& f) {
  using M = BallUpgradesManager;
  f.Field("_bouncinessUpgradeButton", &M::_bouncinessUpgradeButton)
      .Field("_bouncesUpgradeButton", &M::_bouncesUpgradeButton)
      .Field("_speedUpgradeButton", &M::_speedUpgradeButton)
      .Field("_bouncinessPriceText", &M::_bouncinessPriceText)
      .Field("_bouncesPriceText", &M::_bouncesPriceText)
      .Field("_speedPriceText", &M::_speedPriceText)
      .Field("_bouncinessAmountText", &M::_bouncinessAmountText)
      .Field("_bouncesAmountText", &M::_bouncesAmountText)
      .Field("_speedAmountText", &M::_speedAmountText)
      .Field("_bouncinessBasePrice", &M::_bouncinessBasePrice)
      .Field("_bouncesBasePrice", &M::_bouncesBasePrice)
      .Field("_speedBasePrice", &M::_speedBasePrice)
      .Field("_bouncinessPrice", &M::_bouncinessPrice)
      .Field("_bouncesPrice", &M::_bouncesPrice)
      .Field("_speedPrice", &M::_speedPrice)
      .Field("_bouncinessAmount", &M::_bouncinessAmount)
      .Field("_bouncesAmount", &M::_bouncesAmount)
      .Field("_speedAmount", &M::_speedAmount)
      .Field("_bouncinessUpgradeStage", &M::_bouncinessUpgradeStage)
      .Field("_bouncesUpgradeStage", &M::_bouncesUpgradeStage)
      .Field("_speedUpgradeStage", &M::_speedUpgradeStage)
      .Field("_bouncinessUpgradeStageMax", &M::_bouncinessUpgradeStageMax)
      .Field("_bouncesUpgradeStageMax", &M::_bouncesUpgradeStageMax)
      .Field("_speedUpgradeStageMax", &M::_speedUpgradeStageMax)
      .Field("_playerMoney", &M::_playerMoney)
      .Field("_ballSize", &M::_ballSize)
      .Field("_sceneName", &M::_sceneName)
      .Field("_analyticsDictionary", &M::_analyticsDictionary);
  f.Operation("UpgradeBounciness", &M::UpgradeBounciness)
      .Operation("UpgradeBounces", &M::UpgradeBounces)
      .Operation("UpgradeSpeed", &M::UpgradeSpeed)
      .Operation("ButtonDeactovation", &M::ButtonDeactovation);
}

void BallUpgradesManager::OnWake() {
  CheckPlayerMoney();
  _bouncinessUpgradeStage = Read(kBouncinessUpgradeStage);
  _bouncesUpgradeStage = Read(kBouncesUpgradeStage);
  _speedUpgradeStage = Read(kSpeedUpgradeStage);
  // Needs the stages read just above: with the stages still at 0 it would overwrite the stored
  // prices with the base prices.
  AdjustUpgradePrices();
  _bouncinessAmount = Read(kBouncinessUpgrade);
  _bouncesAmount = Read(kNumberOfBounces);
  _speedAmount = Read(kBallMass);
  _ballSize = Read(kBallSize);
  StartRoutine(WaitTillLoaded());
  _sceneName = pd::Scenes::ActiveName();
  _analyticsDictionary = {{"SceneName", _sceneName}};
}

pd::Routine BallUpgradesManager::WaitTillLoaded() {
  co_await pd::WaitRealSeconds(kLoadWaitSeconds);
  UpdateTextFields();
  ButtonDeactovation();
  // May find nothing; AfterPurchase then searches again.
  _upgradesList = pd::FindOfType<UpgradesList>();
}

void BallUpgradesManager::CheckPlayerMoney() { _playerMoney = Read(kPlayerCurrentMoney); }

void BallUpgradesManager::AdjustUpgradePrices() {
  _bouncinessPrice = UpgradePrice(_bouncinessBasePrice, _bouncinessUpgradeStage);
  _bouncesPrice = UpgradePrice(_bouncesBasePrice, _bouncesUpgradeStage);
  _speedPrice = UpgradePrice(_speedBasePrice, _speedUpgradeStage);
  // The order must match kUpgradePriceKeys (bounciness, bounces, speed), because the loop pairs
  // them by index; a swap would store one upgrade's price under another's key.
  const std::array<std::int32_t, kUpgradePriceKeys.size()> prices{_bouncinessPrice, _bouncesPrice, _speedPrice};
  for (std::size_t i = 0; i < prices.size(); ++i) Write(*kUpgradePriceKeys[i], prices[i]);
}

void BallUpgradesManager::UpdateTextFields() {
  SetText(_bouncinessPriceText, std::to_string(_bouncinessPrice));
  SetText(_bouncesPriceText, std::to_string(_bouncesPrice));
  SetText(_speedPriceText, std::to_string(_speedPrice));
  SetText(_bouncinessAmountText, Fixed(_bouncinessAmount, 2));
  // The label shows one less than the stored count: the default of 4 reads "3".
  SetText(_bouncesAmountText, std::to_string(_bouncesAmount - 1));
  // Speed is shown as the inverse of mass, so a lighter ball reads higher: mass 10 gives 100, 9.5
  // gives 105, and 4.5, after 11 upgrades from the default, gives 222.
  SetText(_speedAmountText, Fixed(1000.0f / _speedAmount, 0));
}

void BallUpgradesManager::ButtonDeactovation() {
  CheckPlayerMoney();
  // At the last stage the button stays off however many coins there are; below it, coins equal to
  // the price are enough.
  SetInteractable(_bouncinessUpgradeButton,
                  _bouncinessUpgradeStage < _bouncinessUpgradeStageMax && _playerMoney >= _bouncinessPrice);
  SetInteractable(_bouncesUpgradeButton,
                  _bouncesUpgradeStage < _bouncesUpgradeStageMax && _playerMoney >= _bouncesPrice);
  SetInteractable(_speedUpgradeButton, _speedUpgradeStage < _speedUpgradeStageMax && _playerMoney >= _speedPrice);
  // Searched for at each call, and a scene without markers is accepted. The check reads the prices
  // from the store, so they must be written before this point.
  _actionIndicatorManager = pd::FindOfType<ActionIndicatorManager>();
  if (_actionIndicatorManager) _actionIndicatorManager->CheckTheConditionsForIndicatorActivationGameItems();
}

// The handlers trust the button's state for the price and the stage, as the shop's buttons do;
// the coins are the stored ones at the moment of the purchase (a video may have paid since).
void BallUpgradesManager::UpgradeBounciness() {
  // Declared before the payment so that the group spans everything up to the end of the method;
  // otherwise coins could be stored as spent without the upgrade. A refused payment returns with
  // nothing written.
  const StoredTogether purchase;  // stage, coins, the upgraded value and the new prices
  if (!PayForStage(kBouncinessUpgradeStage, _bouncinessUpgradeStage, _bouncinessPrice)) return;
  // Adds to the value loaded on waking: the default 0.5 becomes 0.55 with the first purchase.
  _bouncinessAmount += kBouncinessStep;
  Write(kBouncinessUpgrade, _bouncinessAmount);
  AfterPurchase("Bounciness Upgrade Stage", _bouncinessUpgradeStage);
}

void BallUpgradesManager::UpgradeBounces() {
  const StoredTogether purchase;  // stage, coins, the upgraded value and the new prices
  if (!PayForStage(kBouncesUpgradeStage, _bouncesUpgradeStage, _bouncesPrice)) return;
  // One purchase changes two stored values: from the defaults, 4 bounces become 5 and the scale
  // goes from 15 to 15.5.
  _bouncesAmount = Read(kNumberOfBounces) + 1;
  Write(kNumberOfBounces, _bouncesAmount);
  _ballSize = Read(kBallSize) + kBallSizeStep;
  Write(kBallSize, _ballSize);
  AfterPurchase("Bounces Upgrade Stage", _bouncesUpgradeStage);
}

void BallUpgradesManager::UpgradeSpeed() {
  const StoredTogether purchase;  // stage, coins, the upgraded value and the new prices
  if (!PayForStage(kSpeedUpgradeStage, _speedUpgradeStage, _speedPrice)) return;
  // The upgrade lowers the mass, from the default 10 to 9.5 at the first purchase.
  _speedAmount = Read(kBallMass) - kMassStep;
  Write(kBallMass, _speedAmount);
  AfterPurchase("Speed Upgrade Stage", _speedUpgradeStage);
}

bool BallUpgradesManager::PayForStage(const IntKey& stageKey, std::int32_t& stage, std::int32_t price) {
  CheckPlayerMoney();
  if (_playerMoney < price) {
    pd::Log::Warning("BallUpgradesManager: " + std::string(stageKey.name) + " not bought: it costs " +
                     std::to_string(price) + " coins and " + std::to_string(_playerMoney) + " are stored");
    // The button was on although the coins fall short, so its state is worked out again from the
    // balance just read.
    ButtonDeactovation();
    return false;
  }
  // The stage is a reference to the caller's member, so AfterPurchase derives the next price from
  // the raised stage, while the price here is a copy and stays the old one. With 700 coins, stage
  // 0 and price 500, stage 1 and 200 coins are stored.
  Write(stageKey, ++stage);
  _playerMoney -= price;
  Write(kPlayerCurrentMoney, _playerMoney);
  return true;
}

void BallUpgradesManager::AfterPurchase(const char* eventName, std::int32_t newStage) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCombo();  // the purchase is heard
  // The prices come first, as the labels and the button states below are worked out from them.
  AdjustUpgradePrices();
  UpdateTextFields();
  ButtonDeactovation();
  if (!_upgradesList) _upgradesList = pd::FindOfType<UpgradesList>();
  if (_upgradesList) _upgradesList->HandleEachColor();
  // The stage is joined on without a space, as in "Speed Upgrade Stage1", so each stage reports
  // under its own event name.
  SendStoreEvent(std::string(eventName) + std::to_string(newStage), _analyticsDictionary);
}

}  // namespace pindrelle
