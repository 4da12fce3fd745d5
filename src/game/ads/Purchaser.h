#pragma once
// The shop window's seller: sets the product catalogue up with the store unless that was done
// (at start, or by an earlier shop window), shows the localised prices, starts purchases, and
// shows what a paid purchase bought (the window closed, the bundles hidden, a short "+N"
// animation). The run-wide PurchaseDelivery hears the store, grants the purchase whatever
// screen is up, and writes every failure to the log.
#include <string>
#include <string_view>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Purchasing.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"

namespace pindrelle {

class SetTheTimer;
struct ProductGrant;

class Purchaser : public pd::BehaviourOf<Purchaser> {
 public:
  static constexpr const char* kTypeName = "Purchaser";

  // The catalogue, in its configured order.
  static constexpr const char* basicPackage10Gems = "basic_package_10";
  static constexpr const char* basicPackage22Gems = "basic_package_22";
  static constexpr const char* basicPackage100Gems = "basic_package_100";
  static constexpr const char* basicPackage222Gems = "basic_package_222";
  static constexpr const char* packageDisableAds = "special_bundle_ads";
  static constexpr const char* packageDisableAds90Gems = "special_bundle_90_ads";
  static constexpr const char* packageDisableAds200Gems = "special_bundle_200_ads";

  /// The store's controller and its extensions are held: the service reported the catalogue set
  /// up during this run (the service itself is reached through pd::Purchasing).
  static inline bool m_StoreController = false;
  static inline bool m_StoreExtensionProvider = false;

  pd::Ref<pd::SceneObject> _bundleNoAds, _bundleNoAdsAnd90Gems, _bundleNoAdsAnd200Gems;  ///< the bundle offers
  pd::Ref<pd::SceneObject> _adFreeNote;  ///< shown in the bundles' place once the ads are off (set in the scene)
  pd::Ref<pd::Text> _basic10Price, _basic22Price, _basic100Price, _basic222Price;  ///< gem package prices
  pd::Ref<pd::Text> _noAdsPrice, _noAds90GemsPrice, _noAds200GemsPrice;            ///< bundle prices
  pd::Ref<SetTheTimer> _setTheTimerScript;  ///< the ad-free timer button, found while no bundle is bought
  pd::Ref<pd::SceneObject> _gotGemsGO;      ///< the gems-received animation, "GemAnimation"
  pd::Ref<pd::Animator> _gemAnimator;       ///< its state machine (trigger "GotGems")
  pd::Ref<pd::Text> _gemAmountGotText;      ///< its "+N" label

  static void Describe(pd::Fields<Purchaser>& f);

  /// The bundles or the timer button, the catalogue set-up, the gems animation.
  void OnStart() override;

  void BuyPackage10();
  void BuyPackage22();
  void BuyPackage100();
  void BuyPackage222();
  void BuyBundleNoAds();
  void BuyBundleNoAds90();
  void BuyBundleNoAds200();
  /// Starts buying the product, when the service is initialised and the product can be bought.
  void BuyProductID(std::string productId);
  /// Asks the store to deliver earlier purchases again (Apple platforms only).
  void RestorePurchases();
  /// Moves the window to local (0, 1000, 0), out of view.
  void CloseIAP();
  /// Sets the seven products up with the store, unless the service is set up already.
  void InitializePurchasing();

  /// Sets each price label to its product's localised price.
  void ShowPrices() const;
  /// After a purchase was granted and stored: the window closes, a bundle's offers and the
  /// timer button go, and the gems received show.
  void ShowDelivered(const ProductGrant& grant);

 private:
  bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
  void HideBundles() const;
  void DisableTimerButton() const;

  pd::Routine ShowGotGems(std::string effect);
};

}  // namespace pindrelle
