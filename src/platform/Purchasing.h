#pragma once
// The in-app purchase service of the device's store: a product catalogue set up once per run,
// localised prices, purchases and (on Apple platforms) restoring them. Calls return at once
// on the main thread; what happens comes back to the listener later (never inside the call),
// on the main thread at the start of a frame. Failures come back as callbacks with a reason.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace pd {

/// Whether a product can be bought again (gems) or once for good (an ad-free bundle).
enum class ProductType { Consumable, NonConsumable };

/// Which store's purchasing module the service works through.
enum class PurchasingModule {
  GooglePlay,  ///< the Android store
  Standard,    ///< every other platform's store
};

/// Why the catalogue could not be set up; names as the service spells them.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

/// Why a purchase did not complete; names as the service spells them.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::optional<InitializationFailureReason> InitializationFailureReasonFromName(std::string_view name);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(std::string_view name);

/// One entry of the catalogue the game configures.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

/// A product as the store knows it.
struct Product {
  std::string id;               ///< the game's product id
  std::string storeSpecificId;  ///< the store's own id of it
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = false;
  std::string localizedPriceString;  ///< the price in the player's currency, e.g. "0,99 €"
  /// The store's id of the one paid purchase a process-purchase callback reports (the same id
  /// each time the store hands that purchase again); empty everywhere else.
  std::string transactionID;
};

/// What the listener tells the store about a purchase it was handed.
enum class PurchaseProcessingResult {
  Complete,  ///< delivered for good: the store forgets it
  Pending,   ///< not delivered yet: the store keeps it and hands it again at the next set-up
};

/// Hears the purchase service. A paid purchase stays the store's until the listener answers
/// Complete: one the game did not finish (a kill, a listener gone) is handed again later, so
/// the listener recognises a transaction it has delivered already by its transactionID.
class PurchasingListener {
 public:
  virtual ~PurchasingListener() = default;
  /// The catalogue is set up: products and prices can be read, purchases made.
  virtual void OnInitialized() = 0;
  /// The catalogue could not be set up; the service stays uninitialised.
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  /// A purchase is paid (also one the store delivers later, or again, or of an id the game does
  /// not know). Answer Complete only once what it buys is stored.
  virtual PurchaseProcessingResult OnProcessPurchase(const Product& product) = 0;
  /// A purchase ended without payment.
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

/// The in-app purchase service. The game reaches the installed one through
/// Purchasing::Installed().
class Purchasing {
 public:
  /// The service start-up installed (the local stand-in here, the device's store on a phone).
  /// While none is, every call is dropped with a warning (no answer ever comes) and the
  /// queries answer as an uninitialised service would.
  static Purchasing& Installed();

  virtual ~Purchasing() = default;
  /// Sets the catalogue up through module and tells listener how it went. The listener is heard
  /// until the owner of lifetime is destroyed; SetListener hands the calls to a newer one.
  virtual void Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue,
                          PurchasingListener& listener, const LifeToken& lifetime) = 0;
  /// Makes listener the one that hears the service from now on (a later shop window).
  virtual void SetListener(PurchasingListener& listener, const LifeToken& lifetime) = 0;
  /// True once the service reported the catalogue set up.
  virtual bool IsInitialized() const = 0;
  /// The product of that id, when the catalogue has one and the service is initialised.
  virtual std::optional<Product> FindProduct(std::string_view productId) const = 0;
  /// Every product of the catalogue, in catalogue order (empty before initialisation).
  virtual std::vector<Product> Products() const = 0;
  /// Starts buying the product; the listener hears how it ended.
  virtual void InitiatePurchase(std::string_view productId) = 0;
  /// Apple platforms only: asks the store to deliver earlier purchases again; answer(true) when
  /// the store took the request. Elsewhere answer(false) comes, later, and nothing is delivered.
  virtual void RestoreTransactions(std::function<void(bool accepted)> answer) = 0;
};

}  // namespace pd
