#pragma once
// One colour tile of the colour list: its lock overlay with the price tag, and the purchase.
#include <cstdint>

#include "common/AnalyticsParamsField.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/UiButton.h"

namespace pindrelle {

class ActionIndicatorManager;
class UpgradesList;

class IsColorLocked : public pd::BehaviourOf<IsColorLocked> {
 public:
  static constexpr const char* kTypeName = "IsColorLocked";

  /// The price of a tile when no colour is left to buy: it is never offered.
  static constexpr std::int32_t kNotForSale = -1;

  pd::Ref<pd::Button> isColorLocked;  ///< the lock overlay; pressing it buys; its first child label shows the price
  std::int32_t price = 0;             ///< set by the list
  pd::Ref<ActionIndicatorManager> _actionIndicatorManager;
  pd::Ref<UpgradesList> _upgradesList;
  pd::Analytics::Params _parametersToSendToAnalytics;

  static void Describe(pd::Fields<IsColorLocked>& f);

  void OnStart() override;

  /// Buys the colour when the money covers the price and it is not owned yet.
  void UnlockColor();
  /// Hides the overlay of an owned colour, otherwise shows it with the price.
  void ShowColors();
  /// Greys the tile's "Money" images while the money is below the price.
  void ChangePricetagColor();
  /// The player owns this colour.
  bool Owned() const;
};

}  // namespace pindrelle
