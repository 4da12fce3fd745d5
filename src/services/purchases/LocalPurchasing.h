#pragma once
// The purchase service's local stand-in. Every call it gets is recorded in the event log as
// {"kind":"service","service":"purchases","call":…}. Headless it waits for the protocol's
// `service purchases …`: the set-up ends when told, a purchase ends when told. In a window it
// answers by itself: the set-up succeeds, and a purchase shows a sheet with the product and
// its price that the player buys or cancels with the mouse. Nothing reaches a real store.
// The listener hears everything at the next Pump, never inside a call.
//
// Like a real store it keeps every paid purchase until the listener answers Complete: in a
// file of the data folder, so a purchase the game did not finish (killed, or no listener)
// is handed again at the next set-up, under the same transaction id.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Purchasing.h"
#include "services/sheets/ServiceSheet.h"

namespace pd::services {

class LocalPurchasing final : public Purchasing {
 public:
  enum class Mode {
    Scripted,  ///< headless: set-up and purchases end through the protocol
    Windowed,  ///< in a window: the player answers the purchase sheet
  };
  using Prices = std::map<std::string, std::string, std::less<>>;

  /// prices: each product's display price (the settings' catalogue); others show "?".
  /// titles: each product's name as the store lists it; others are named by their id.
  /// unfinishedFile: where paid purchases wait for the game's Complete; none kept when empty.
  explicit LocalPurchasing(Mode mode = Mode::Scripted, Prices prices = {}, Prices titles = {},
                           std::filesystem::path unfinishedFile = {});

  // The service's operations: contract in platform/Purchasing.h.
  void Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue, PurchasingListener& listener,
                  const LifeToken& lifetime) override;
  void SetListener(PurchasingListener& listener, const LifeToken& lifetime) override;
  bool IsInitialized() const override { return initialized_; }
  std::optional<Product> FindProduct(std::string_view productId) const override;
  std::vector<Product> Products() const override;
  void InitiatePurchase(std::string_view productId) override;
  void RestoreTransactions(std::function<void(bool)> answer) override;

  /// Ends the pending set-up (`service purchases init ok|fail REASON`). Throws std::logic_error
  /// when the game has not asked for one.
  void EndInitialize(std::optional<InitializationFailureReason> failure);
  /// The store delivers a paid purchase of productId (`complete PRODUCT [TRANSACTION]`): the
  /// pending one of that id, or one the store brings by itself (an id the catalogue may not
  /// know). Without a transaction id it makes a new one; with the id of an earlier purchase it
  /// hands that purchase again, as a store may.
  void CompletePurchase(std::string_view productId, std::string transactionId = {});
  /// The pending purchase of productId fails (`fail PRODUCT REASON`). Throws std::logic_error
  /// when no purchase of that id is pending.
  void FailPurchase(std::string_view productId, PurchaseFailureReason reason);
  /// The product's display price from now on (`price PRODUCT TEXT`).
  void SetPrice(std::string_view productId, std::string_view price);
  /// Whether the product can be bought from now on (`available PRODUCT true|false`).
  void SetAvailable(std::string_view productId, bool available);

  /// Once a frame: tells the listener, if it still lives, what happened before this call.
  void Pump();
  /// A fresh start: uninitialised, nothing pending, no listener; the paid purchases not yet
  /// finished are read back from unfinishedFile and handed again once the set-up succeeds.
  void Reset(Mode mode, Prices prices = {}, Prices titles = {}, std::filesystem::path unfinishedFile = {});
  /// The name the store gives the product on its sheet.
  std::string TitleOf(std::string_view productId) const;

 private:
  using Call = std::function<void(PurchasingListener&)>;
  struct Transaction {
    std::string product;
    std::string id;
  };
  Product Describe(std::string_view productId) const;
  void ShowSheet(const Product& product);
  void HandOver(const Transaction& transaction);
  void Deliver();
  void Finish(const Transaction& transaction);
  void LoadUnfinished();
  void SaveUnfinished() const;

  Mode mode_ = Mode::Scripted;
  Prices prices_;
  Prices titles_;
  std::map<std::string, bool, std::less<>> unavailable_;
  std::vector<ProductDefinition> catalogue_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<std::string> pending_;
  PurchasingListener* listener_ = nullptr;
  std::weak_ptr<char> listenerLife_;
  std::vector<Call> due_;
  std::vector<std::function<void()>> answers_;
  std::filesystem::path unfinishedFile_;
  std::vector<Transaction> unfinished_;  // paid, not yet finished by the game
  std::vector<Transaction> handing_;     // to hand to the listener once it is set up and alive
  bool heldWarned_ = false;
  int madeIds_ = 0;
  ServiceSheet sheet_;
};

}  // namespace pd::services
