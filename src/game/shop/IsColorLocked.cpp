/*
 * Runs one colour tile: from the stored ownership flag, the stored money and the price it decides
 * how the lock overlay looks, and it carries out the purchase. Ownership is looked up by the name
 * of the tile's own object, so that name must be in place before ShowColors runs. UnlockColor
 * stores the payment and the ownership, has the list reprice its tiles, and then redraws the
 * overlay whether or not anything was bought.
 */
#include "shop/IsColorLocked.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/ColourSymbols.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/World.h"
#include "shop/ActionIndicatorManager.h"
#include "shop/UpgradesList.h"

namespace pindrelle {

namespace {
constexpr pd::Color kUnaffordable{0.5f, 0.5f, 0.5f, 1.0f};
constexpr pd::Color kAffordable{1.0f, 1.0f, 1.0f, 1.0f};

pd::Text* FirstChildLabel(const pd::SceneObject& overlay) {
  for (pd::SceneObject* child : overlay.Children())
    if (auto* label = child->GetComponentInChildren<pd::Text>(true)) return label;
  return nullptr;
}
}  // namespace

void IsColorLocked::Describe(pd::Fields<IsColorLocked>& f) {
  f.Field("isColorLocked", &IsColorLocked::isColorLocked)
      .Field("price", &IsColorLocked::price)
      .Field("_parametersToSendToAnalytics", &IsColorLocked::_parametersToSendToAnalytics);
  f.Operation("UnlockColor", &IsColorLocked::UnlockColor)
      .Operation("ShowColors", &IsColorLocked::ShowColors)
      .Operation("ChangePricetagColor", &IsColorLocked::ChangePricetagColor);
}

void IsColorLocked::OnStart() {
  _actionIndicatorManager = pd::FindOfType<ActionIndicatorManager>();
  _upgradesList = pd::FindOfType<UpgradesList>();
  ShowColors();
  MarkColourSwatches(Object());
  _parametersToSendToAnalytics = {{"SceneWhenColorWasBought", pd::Scenes::ActiveName()}};
}

bool IsColorLocked::Owned() const { return Read(SelectableKeyOf(Object().Name())) != 0; }

void IsColorLocked::ShowColors() {
  if (!isColorLocked) return;
  pd::SceneObject& overlay = isColorLocked->Object();
  // A tile priced kNotForSale hides its overlay even when the colour is not owned, so -1 never
  // reaches the price label.
  if (Owned() || price == kNotForSale) {
    overlay.SetActive(false);
    return;
  }
  overlay.SetActive(true);
  if (pd::Text* label = FirstChildLabel(overlay)) label->text = std::to_string(price);
  ChangePricetagColor();
}

void IsColorLocked::ChangePricetagColor() {
  // Money equal to the price is enough: at a price of 400, 400 coins leave the tag white and 399
  // grey it.
  const bool affordable = Read(kPlayerCurrentMoney) >= price;
  for (pd::Image* image : Object().GetComponentsInChildren<pd::Image>())
    if (image->Object().Name() == "Money") image->color = affordable ? kAffordable : kUnaffordable;
}

void IsColorLocked::UnlockColor() {
  const std::int32_t money = Read(kPlayerCurrentMoney);
  if (price != kNotForSale && money >= price) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    // An owned colour gets the click sound but skips this block, so pressing it again costs
    // nothing.
    if (!Owned()) {
      const StoredTogether purchase;  // the coins paid and the colour owned: both or neither
      Write(kPlayerCurrentMoney, money - price);
      Write(SelectableKeyOf(Object().Name()), 1);
      // Recorded before HandleEachColor below, which overwrites this tile's price with that of the
      // next colour.
      _parametersToSendToAnalytics["ColorPrice"] = price;
      ++UpgradesList::amountOfColorsBought;
      Write(kAmountOfColorsBought, UpgradesList::amountOfColorsBought);
      // Reads the count raised above: the first purchase takes it from 1 to 2, so the default
      // table now gives 400 instead of 200.
      if (_upgradesList) _upgradesList->HandleEachColor();
      if (_actionIndicatorManager) _actionIndicatorManager->CheckTheConditionsForIndicatorActivationGameItems();
      SendStoreEvent(Object().Name() + " was bought", _parametersToSendToAnalytics);
    }
  }
  ShowColors();
  SendStoreEvent("colorWasClicked", _parametersToSendToAnalytics);
}

}  // namespace pindrelle
