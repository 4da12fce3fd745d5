#pragma once
// The markers that invite the player into the shops: lit whenever the stored money covers
// at least one stored price (the next colour or any ball upgrade).
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// True when `money` covers the next colour or any of the three upgrade prices, as stored.
bool AnyShopPriceAffordable(int money);

class ActionIndicatorManager : public pd::BehaviourOf<ActionIndicatorManager> {
 public:
  static constexpr const char* kTypeName = "ActionIndicatorManager";

  std::vector<pd::Ref<pd::SceneObject>> _gameShopActionIndicator;  ///< markers pointing to the upgrades shop
  pd::Ref<pd::SceneObject> _cosmeticShopActionIndicator;          ///< the cosmetics shop's marker

  static void Describe(pd::Fields<ActionIndicatorManager>& f);

  /// Loads the colour count, then checks the markers 2 s of real time later.
  void OnStart() override;

  /// Lights the markers when the money covers any stored price, darkens them otherwise.
  void CheckTheConditionsForIndicatorActivationGameItems();
  void ActivateMarkerForAction();
  void DeactivateMarkerForAction();
  void ActivateMarkerForCosmetics();
  void DeactivateMarkerForCosmetics();

 private:
  pd::Routine CheckAfterLoading();
  void SetGameShopMarkers(bool active);
};

}  // namespace pindrelle
