/*
 * Makes the colour tiles from their templates and gives them one shared price, looked up by the
 * number of colours owned. OnStart loads that number, fills the tile slots and ends in
 * HandleEachColor, which a tile calls again after a purchase has raised the count.
 */
#include "shop/UpgradesList.h"

#include <limits>
#include <string>

#include "common/StoredKeys.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "shop/BallUpgradesManager.h"
#include "shop/IsColorLocked.h"

namespace pindrelle {

namespace {
// Stored as the next colour's price once none is left to buy, so the shop markers never
// light for colours.
constexpr std::int32_t kNothingLeftToBuy = std::numeric_limits<std::int32_t>::max();
}  // namespace

// With the default table, 3 colours owned give colorPrice[3], which is 800, and 8 give nothing.
// The table size is checked separately because a scene may supply a shorter one.
std::optional<std::int32_t> NextColorPrice(const std::vector<std::int32_t>& colorPrice, std::int32_t owned) {
  if (owned < 0 || owned >= UpgradesList::colorFieldLength || static_cast<std::size_t>(owned) >= colorPrice.size())
    return std::nullopt;
  return colorPrice[static_cast<std::size_t>(owned)];
}

void UpgradesList::Describe(pd::Fields<UpgradesList>& f) {
  f.Static("amountOfColorsBought", &amountOfColorsBought);
  f.Property<std::int32_t>("colorFieldLength", [](const UpgradesList&) { return colorFieldLength; });
  f.Field("_ballUpgradesManager", &UpgradesList::_ballUpgradesManager)
      .Field("colorImage", &UpgradesList::colorImage)
      .Field("colorPrice", &UpgradesList::colorPrice)
      .Field("childObjectsIsLockedScript", &UpgradesList::childObjectsIsLockedScript);
  f.Operation("HandleEachColor", &UpgradesList::HandleEachColor);
}

void UpgradesList::OnStart() {
  amountOfColorsBought = Read(kAmountOfColorsBought);
  // One empty slot per colour, so a colour without a template leaves a gap and the index remains
  // the colour number.
  childObjectsIsLockedScript.assign(colorFieldLength, nullptr);
  for (int j = 0; j < colorFieldLength; ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    if (at >= colorImage.size() || !colorImage[at]) {
      pd::Log::Warning("UpgradesList on " + Object().Name() + ": colorImage has no template for colour " +
                       std::to_string(j) + "; that tile is left out");
      continue;
    }
    pd::SceneObject& tileTemplate = colorImage[at]->Object();
    // A tile finds its ownership flag through its object's name, so the template is named before
    // it is copied.
    tileTemplate.SetName("Color" + std::to_string(j));
    pd::SceneObject& tile = pd::Instantiate(tileTemplate, Object());
    childObjectsIsLockedScript[at] = tile.GetComponent<IsColorLocked>();
  }
  HandleEachColor();
}

void UpgradesList::HandleEachColor() {
  const std::optional<std::int32_t> next = NextColorPrice(colorPrice, amountOfColorsBought);
  for (const pd::Ref<IsColorLocked>& tile : childObjectsIsLockedScript) {
    if (!tile) continue;
    tile->price = next.value_or(IsColorLocked::kNotForSale);
    tile->ShowColors();
  }
  // The tiles' -1 would pass a plain money >= price test, so the stored price goes to the opposite
  // extreme when nothing is left.
  Write(kCurrentColorPrice, next.value_or(kNothingLeftToBuy));
  _ballUpgradesManager = pd::FindOfType<BallUpgradesManager>();
  if (_ballUpgradesManager) _ballUpgradesManager->ButtonDeactovation();
}

}  // namespace pindrelle
