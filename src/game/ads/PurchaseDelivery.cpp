/*
 * Turns the store's callbacks into stored grants. SetUpCatalogue registers the one instance as
 * listener; OnInitialized then sets the Purchaser flags that allow buying, and OnProcessPurchase
 * looks the product up in a fixed table, writes what it buys and answers Complete or Pending. An
 * attached shop window only displays the results: with none on screen, a purchase is granted just
 * the same.
 */
#include "ads/PurchaseDelivery.h"

#include <array>
#include <string>

#include "ads/Purchaser.h"
#include "common/StoredKeys.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "playerdata/GemGrant.h"

namespace pindrelle {

namespace {
// Pairs with the list in SetUpCatalogue: a product sold there needs a row here, or
// OnProcessPurchase finds no grant for it. The gem count is what is granted and the text is only
// what is shown, so 22 and "+22" have to be kept in step by hand.
constexpr std::array<ProductGrant, 7> kGrants{{
    {Purchaser::basicPackage10Gems, 10, false, "+10"},
    {Purchaser::basicPackage22Gems, 22, false, "+22"},
    {Purchaser::basicPackage100Gems, 100, false, "+100"},
    {Purchaser::basicPackage222Gems, 222, false, "+222"},
    {Purchaser::packageDisableAds, 0, true, ""},
    {Purchaser::packageDisableAds90Gems, 90, true, "+90"},
    {Purchaser::packageDisableAds200Gems, 200, true, "+200"},
}};
}  // namespace

// The result points into the constant table, so it stays valid for the whole run and may be kept
// or passed on by reference.
const ProductGrant* GrantOf(std::string_view productId) {
  for (const ProductGrant& grant : kGrants)
    if (grant.id == productId) return &grant;
  return nullptr;
}

PurchaseDelivery& PurchaseDelivery::Instance() {
  static PurchaseDelivery delivery;
  return delivery;
}

const pd::LifeToken& PurchaseDelivery::Lifetime() {
  // A token of its own, tied to no scene object, so a scene change does not end the listening.
  static const pd::LifeToken life;
  return life;
}

void PurchaseDelivery::SetUpCatalogue() {
  const pd::PurchasingModule module =
      pd::Application::PlatformName() == "Android" ? pd::PurchasingModule::GooglePlay : pd::PurchasingModule::Standard;
  using pd::ProductType;
  // Gem packs are consumable and can be bought repeatedly; the three ad-free bundles are
  // non-consumable, bought once and then owned.
  pd::Purchasing::Installed().Initialize(module,
                                         {{Purchaser::basicPackage10Gems, ProductType::Consumable},
                                          {Purchaser::basicPackage22Gems, ProductType::Consumable},
                                          {Purchaser::basicPackage100Gems, ProductType::Consumable},
                                          {Purchaser::basicPackage222Gems, ProductType::Consumable},
                                          {Purchaser::packageDisableAds, ProductType::NonConsumable},
                                          {Purchaser::packageDisableAds90Gems, ProductType::NonConsumable},
                                          {Purchaser::packageDisableAds200Gems, ProductType::NonConsumable}},
                                         Instance(), Lifetime());
}

// Each Purchaser attaches itself in OnStart, so the latest one replaces the one before.
void PurchaseDelivery::Attach(Purchaser& window) { window_ = &window; }

void PurchaseDelivery::OnInitialized() {
  pd::Log::Info("OnInitialized: PASS");
  // Static flags, so they outlast the window: a shop window started later finds them set, skips
  // the set-up and fills in its prices at once.
  Purchaser::m_StoreController = true;
  Purchaser::m_StoreExtensionProvider = true;
  if (Purchaser* window = window_.Get()) window->ShowPrices();
}

// The statics stay unset, so the next shop window to start tries again.
void PurchaseDelivery::OnInitializeFailed(pd::InitializationFailureReason reason) {
  pd::Log::Warning("OnInitializeFailed InitializationFailureReason:" +
                   std::string(pd::InitializationFailureReasonName(reason)));
}

pd::PurchaseProcessingResult PurchaseDelivery::OnProcessPurchase(const pd::Product& product) {
  const std::string& transaction = product.transactionID;
  // Suppose transaction "T1" for 22 gems is handed over twice: the first pass adds 22 and writes 1
  // under its key, the second reads that 1 and returns before any gems are added. An empty id has
  // no key, so it is neither looked up here nor noted below.
  if (!transaction.empty() && Read(PurchaseDeliveredKey(transaction)) == 1) {
    pd::Log::Info("ProcessPurchase: transaction '" + transaction + "' of '" + product.id +
                  "' was delivered already; nothing is granted again");
    return pd::PurchaseProcessingResult::Complete;
  }
  const ProductGrant* grant = GrantOf(product.id);
  if (!grant) {
    pd::Log::Warning("ProcessPurchase: FAIL. Unrecognized product: '" + product.id + "'");
    return pd::PurchaseProcessingResult::Complete;
  }
  {
    // The surrounding braces end this object before the window is told and before AllStored is
    // asked, so both come after the whole group of writes.
    const StoredTogether purchase;  // the ad-free flag, the gems and the delivery note: all or none
    // The text "false" is exactly what Purchaser::OnStart compares with to hide the bundles in
    // later scenes.
    if (grant->removesAds) Write(kShowAds, "false");
    if (grant->gems > 0) GrantGems(grant->gems, gemDisplay_);
    if (!transaction.empty()) Write(PurchaseDeliveredKey(transaction), 1);
  }
  // Comes before the storage check, so the player sees the gems even when the answer to the store
  // is Pending.
  if (Purchaser* window = window_.Get()) window->ShowDelivered(*grant);
  // Held in memory only (the device refused the write): the store keeps the purchase, and the
  // delivery note, once stored, tells a later hand-over that it was granted.
  if (!pd::Prefs::AllStored()) {
    pd::Log::Warning("ProcessPurchase: '" + product.id + "' is granted but not yet stored; it stays unfinished");
    return pd::PurchaseProcessingResult::Pending;
  }
  return pd::PurchaseProcessingResult::Complete;
}

void PurchaseDelivery::OnPurchaseFailed(const pd::Product& product, pd::PurchaseFailureReason reason) {
  pd::Log::Warning("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                   "', PurchaseFailureReason: " + std::string(pd::PurchaseFailureReasonName(reason)));
}

}  // namespace pindrelle
