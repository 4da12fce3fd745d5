/*
 * Runs the shop window from its start to the display of a delivered purchase. OnStart attaches it
 * to PurchaseDelivery and either sets the catalogue up or fills in the prices. The Buy methods all
 * lead to BuyProductID, which only starts a purchase; the outcome arrives later at
 * PurchaseDelivery, which calls back ShowPrices after set-up and ShowDelivered after a grant. Two
 * static flags, set by PurchaseDelivery, carry the set-up state from one window to the next.
 */
#include "ads/Purchaser.h"

#include <array>
#include <utility>

#include "ads/PurchaseDelivery.h"
#include "audio/SoundManager.h"
#include "common/StoredKeys.h"
#include "platform/Application.h"
#include "platform/BackKey.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "playerdata/SetTheTimer.h"

namespace pindrelle {

namespace {
// OpenIAP::OpenIAPWindow undoes this offset by setting the local position back to zero.
constexpr pd::Vec3 kOutOfView{0.0f, 1000.0f, 0.0f};
constexpr float kEffectShowSeconds = 1.1f;  // real seconds before the sound
constexpr float kEffectHoldSeconds = 1.0f;  // real seconds after it
}  // namespace

void Purchaser::Describe(pd::Fields<Purchaser>& f) {
  f.Static("m_StoreController", &m_StoreController).Static("m_StoreExtensionProvider", &m_StoreExtensionProvider);
  f.Field("_bundleNoAds", &Purchaser::_bundleNoAds)
      .Field("_adFreeNote", &Purchaser::_adFreeNote)
      .Field("_bundleNoAdsAnd90Gems", &Purchaser::_bundleNoAdsAnd90Gems)
      .Field("_bundleNoAdsAnd200Gems", &Purchaser::_bundleNoAdsAnd200Gems)
      .Field("_basic10Price", &Purchaser::_basic10Price)
      .Field("_basic22Price", &Purchaser::_basic22Price)
      .Field("_basic100Price", &Purchaser::_basic100Price)
      .Field("_basic222Price", &Purchaser::_basic222Price)
      .Field("_noAdsPrice", &Purchaser::_noAdsPrice)
      .Field("_noAds90GemsPrice", &Purchaser::_noAds90GemsPrice)
      .Field("_noAds200GemsPrice", &Purchaser::_noAds200GemsPrice)
      .Field("_setTheTimerScript", &Purchaser::_setTheTimerScript)
      .Field("_gotGemsGO", &Purchaser::_gotGemsGO)
      .Field("_gemAnimator", &Purchaser::_gemAnimator)
      .Field("_gemAmountGotText", &Purchaser::_gemAmountGotText);
  f.Operation("BuyPackage10", &Purchaser::BuyPackage10)
      .Operation("BuyPackage22", &Purchaser::BuyPackage22)
      .Operation("BuyPackage100", &Purchaser::BuyPackage100)
      .Operation("BuyPackage222", &Purchaser::BuyPackage222)
      .Operation("BuyBundleNoAds", &Purchaser::BuyBundleNoAds)
      .Operation("BuyBundleNoAds90", &Purchaser::BuyBundleNoAds90)
      .Operation("BuyBundleNoAds200", &Purchaser::BuyBundleNoAds200)
      .Operation("BuyProductID", &Purchaser::BuyProductID)
      .Operation("RestorePurchases", &Purchaser::RestorePurchases)
      .Operation("CloseIAP", &Purchaser::CloseIAP)
      .Operation("InitializePurchasing", &Purchaser::InitializePurchasing);
}

void Purchaser::OnStart() {
  // PurchaseDelivery stores this value when a bundle is granted. In that case the timer button is
  // not looked up, and DisableTimerButton has nothing to act on unless the scene set the
  // reference.
  if (Read(kShowAds) == "false") {
    HideBundles();
  } else {
    _setTheTimerScript = pd::FindOfType<SetTheTimer>();
  }
  // Attached before the set-up is requested, so that OnInitialized finds this window and can fill
  // in its prices, however soon the answer comes.
  PurchaseDelivery::Instance().Attach(*this);
  if (!m_StoreController) {
    InitializePurchasing();
  } else {
    ShowPrices();  // the prices the store gave an earlier shop window
  }
  // The animator and label are taken before the object is switched off; it stays off until
  // ShowGotGems needs it. In a scene without it, gems are still granted, only without this
  // animation unless the reference was set there.
  if (pd::SceneObject* animation = pd::FindByName("GemAnimation")) {
    _gotGemsGO = animation;
    _gemAnimator = animation->GetComponentInChildren<pd::Animator>(true);
    _gemAmountGotText = animation->GetComponentInChildren<pd::Text>(true);
    animation->SetActive(false);
  }
}

void Purchaser::InitializePurchasing() {
  if (IsInitialized()) return;
  PurchaseDelivery::SetUpCatalogue();
}

void Purchaser::ShowPrices() const {
  // The array holds pointers to the label references, pairing each id with its own label; a new
  // product needs a row here to show a price.
  const std::array<std::pair<const char*, const pd::Ref<pd::Text>*>, 7> labels{{
      {basicPackage10Gems, &_basic10Price},
      {basicPackage22Gems, &_basic22Price},
      {basicPackage100Gems, &_basic100Price},
      {basicPackage222Gems, &_basic222Price},
      {packageDisableAds, &_noAdsPrice},
      {packageDisableAds90Gems, &_noAds90GemsPrice},
      {packageDisableAds200Gems, &_noAds200GemsPrice},
  }};
  for (const auto& [id, label] : labels) {
    const std::optional<pd::Product> product = pd::Purchasing::Installed().FindProduct(id);
    // A label missing from the scene is skipped, and a product the service does not return leaves
    // its label's text as it was.
    if (pd::Text* text = label->Get(); text && product) text->text = product->localizedPriceString;
  }
}

void Purchaser::BuyPackage10() { BuyProductID(basicPackage10Gems); }
void Purchaser::BuyPackage22() { BuyProductID(basicPackage22Gems); }
void Purchaser::BuyPackage100() { BuyProductID(basicPackage100Gems); }
void Purchaser::BuyPackage222() { BuyProductID(basicPackage222Gems); }
void Purchaser::BuyBundleNoAds() { BuyProductID(packageDisableAds); }
void Purchaser::BuyBundleNoAds90() { BuyProductID(packageDisableAds90Gems); }
void Purchaser::BuyBundleNoAds200() { BuyProductID(packageDisableAds200Gems); }

void Purchaser::BuyProductID(std::string productId) {
  if (!IsInitialized()) {
    pd::Log::Warning("BuyProductID FAIL. Not initialized.");
    return;
  }
  // Being set up is not enough: the store may not know this id, or may not offer it for purchase
  // at the moment.
  const std::optional<pd::Product> product = pd::Purchasing::Installed().FindProduct(productId);
  if (product && product->availableToPurchase) {
    // Only a request: nothing is granted or shown here. Success comes back through
    // PurchaseDelivery::OnProcessPurchase, failure through its OnPurchaseFailed.
    pd::Purchasing::Installed().InitiatePurchase(productId);
    return;
  }
  pd::Log::Warning("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
}

// The grant's fields choose the steps. For "special_bundle_90_ads" the window closes, the bundles
// go, "+90" plays and the timer button is handled; "special_bundle_ads" has an empty effect and
// plays nothing; "basic_package_22" closes the window and plays "+22" but leaves bundles and timer
// alone.
void Purchaser::ShowDelivered(const ProductGrant& grant) {
  CloseIAP();
  if (grant.removesAds) HideBundles();
  if (!grant.effect.empty()) StartRoutine(ShowGotGems(std::string(grant.effect)));
  if (grant.removesAds) DisableTimerButton();
}

void Purchaser::RestorePurchases() {
  if (!IsInitialized()) {
    pd::Log::Warning("RestorePurchases FAIL. Not initialized.");
    return;
  }
  const std::string_view platform = pd::Application::PlatformName();
  if (platform != "iPhone" && platform != "macOS") {
    pd::Log::Warning("RestorePurchases FAIL. Not supported on this platform. Current = " + std::string(platform));
    return;
  }
  pd::Log::Info("RestorePurchases started ...");
  // The callback reports only whether the request was accepted. Restored purchases arrive one by
  // one at PurchaseDelivery::OnProcessPurchase, like new ones.
  pd::Purchasing::Installed().RestoreTransactions([](bool accepted) {
    pd::Log::Info(std::string("RestorePurchases continuing: ") + (accepted ? "True" : "False") +
                  ". If no further messages, no purchases available to restore.");
  });
}

void Purchaser::CloseIAP() {
  GetTransform().SetLocalPosition(kOutOfView);
  // Pairs with BackKey::Opened in OpenIAP::OpenIAPWindow, giving the back key up once the shop is
  // out of view. ShowDelivered comes through here too, so this can run for a window that was not
  // open.
  pd::BackKey::Closed(Object());
}

// The bought ad-free mode leaves no bundle to offer; the note in their place says it is on.
void Purchaser::HideBundles() const {
  for (const pd::Ref<pd::SceneObject>& bundle : {_bundleNoAds, _bundleNoAdsAnd90Gems, _bundleNoAdsAnd200Gems})
    if (pd::SceneObject* offer = bundle.Get()) offer->SetActive(false);
  if (pd::SceneObject* note = _adFreeNote.Get()) note->SetActive(true);
}

void Purchaser::DisableTimerButton() const {
  // At a delivery this runs after PurchaseDelivery has written the ad-free flag.
  if (SetTheTimer* timerButton = _setTheTimerScript.Get()) timerButton->DisableIfPurchased();
}

// The text is taken by value because a coroutine keeps its parameters in its own frame: it stays
// valid however late the routine runs. The animation is visible for 1.1 + 1.0 = 2.1 real seconds,
// with the sound between the two waits.
pd::Routine Purchaser::ShowGotGems(std::string effect) {
  pd::SceneObject* animation = _gotGemsGO.Get();
  if (!animation) co_return;
  animation->SetActive(true);
  if (pd::Text* label = _gemAmountGotText.Get()) label->text = effect;
  if (pd::Animator* animator = _gemAnimator.Get()) animator->SetTrigger("GotGems");
  co_await pd::WaitRealSeconds(kEffectShowSeconds);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayGotGems();
  co_await pd::WaitRealSeconds(kEffectHoldSeconds);
  // Fetched again instead of reusing the pointer from the top, since the object may have been
  // destroyed during the waits.
  if (pd::SceneObject* shown = _gotGemsGO.Get()) shown->SetActive(false);
}

}  // namespace pindrelle
