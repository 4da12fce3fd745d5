#pragma once
// Hears the purchase service for the whole run, whatever screen is up. A paid purchase is
// granted once: what it buys (gems, the stored ad-free flag) and the note that its transaction
// was delivered are stored as one, and only then is it finished with the store; a transaction
// handed again (after a kill, or twice by the store) is recognised and only finished. The shop
// window on screen, if any, shows the prices and the gems received.
#include <string_view>

#include "platform/Purchasing.h"
#include "platform/Ref.h"

namespace pindrelle {

class GemManager;
class Purchaser;

class PurchaseDelivery final : public pd::PurchasingListener {
 public:
  /// The run's one listener and the life it is heard for (the whole run).
  static PurchaseDelivery& Instance();
  static const pd::LifeToken& Lifetime();

  /// Sets the seven products up with the store, with this delivery as its listener: at start,
  /// so a purchase paid but not delivered in an earlier run comes in on any screen, and again
  /// by a shop window while the service is not set up.
  static void SetUpCatalogue();

  /// The shop window now on screen shows what the service answers.
  void Attach(Purchaser& window);

  void OnInitialized() override;
  void OnInitializeFailed(pd::InitializationFailureReason reason) override;
  pd::PurchaseProcessingResult OnProcessPurchase(const pd::Product& product) override;
  void OnPurchaseFailed(const pd::Product& product, pd::PurchaseFailureReason reason) override;

 private:
  pd::Ref<Purchaser> window_;
  pd::Ref<GemManager> gemDisplay_;  // the scene's gem display, found at a grant
};

/// What a product of the catalogue buys; nothing for an id it does not hold.
struct ProductGrant {
  std::string_view id;
  int gems = 0;
  bool removesAds = false;
  std::string_view effect;  ///< the "+N" shown, empty for none
};
const ProductGrant* GrantOf(std::string_view productId);

}  // namespace pindrelle
