#pragma once
// The three ball upgrades of the shop: bounciness, bounces (which also grows the ball) and
// speed (a lighter ball). Prices double with each stage, 11 stages at most; the physical
// values are stored at once and read by the next ball launched.
#include <cstdint>
#include <string>

#include "common/AnalyticsParamsField.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/UiButton.h"
#include "platform/UiText.h"

namespace pindrelle {

struct IntKey;

class ActionIndicatorManager;
class UpgradesList;

/// The price at a stage: 2^stage × base, in single-precision floats, truncated.
std::int32_t UpgradePrice(std::int32_t basePrice, std::int32_t stage);

class BallUpgradesManager : public pd::BehaviourOf<BallUpgradesManager> {
 public:
  static constexpr const char* kTypeName = "BallUpgradesManager";

  pd::Ref<pd::Button> _bouncinessUpgradeButton, _bouncesUpgradeButton, _speedUpgradeButton;
  pd::Ref<pd::Text> _bouncinessPriceText, _bouncesPriceText, _speedPriceText;
  pd::Ref<pd::Text> _bouncinessAmountText, _bouncesAmountText, _speedAmountText;
  std::int32_t _bouncinessBasePrice = 500, _bouncesBasePrice = 400, _speedBasePrice = 600;
  std::int32_t _bouncinessPrice = 0, _bouncesPrice = 0, _speedPrice = 0;
  float _bouncinessAmount = 0.0f;   ///< physics-material bounciness of the ball
  std::int32_t _bouncesAmount = 0;  ///< bounces a ball may make
  float _speedAmount = 0.0f;        ///< mass of the ball's body
  std::int32_t _bouncinessUpgradeStage = 0, _bouncesUpgradeStage = 0, _speedUpgradeStage = 0;
  std::int32_t _bouncinessUpgradeStageMax = 11, _bouncesUpgradeStageMax = 11, _speedUpgradeStageMax = 11;
  std::int32_t _playerMoney = 0;  ///< the balance as last read from the store
  float _ballSize = 0.0f;         ///< the ball's scale
  pd::Ref<ActionIndicatorManager> _actionIndicatorManager;
  pd::Ref<UpgradesList> _upgradesList;  ///< found 2 s after the scene starts
  std::string _sceneName;
  pd::Analytics::Params _analyticsDictionary;

  static void Describe(pd::Fields<BallUpgradesManager>& f);

  /// Reads the balance, the stages and the values, computes and stores the prices.
  void OnWake() override;

  void UpgradeBounciness();
  void UpgradeBounces();
  void UpgradeSpeed();
  /// Re-reads the money, sets each button's state, refreshes the markers.
  void ButtonDeactovation();

 private:
  void CheckPlayerMoney();
  void AdjustUpgradePrices();
  void UpdateTextFields();
  pd::Routine WaitTillLoaded();
  /// The next stage stored and its price paid from the balance.
  /// Takes the price from the stored coins and counts the stage; false (nothing bought) when
  /// the coins do not reach it.
  bool PayForStage(const IntKey& stageKey, std::int32_t& stage, std::int32_t price);
  /// The steps every purchase shares once its own value is changed.
  void AfterPurchase(const char* eventName, std::int32_t newStage);
};

}  // namespace pindrelle
