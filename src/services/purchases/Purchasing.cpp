// The installed purchase service, what the game meets while none is, and the failure reasons' names.
#include "platform/Purchasing.h"

#include <array>
#include <string>
#include <utility>

#include "services/common/Installed.h"

namespace pd {

namespace {

// No purchase service: calls are dropped with a warning (no answer ever comes), and the
// catalogue is never set up.
class MissingPurchasing final : public Purchasing {
 public:
  void Initialize(PurchasingModule, std::vector<ProductDefinition>, PurchasingListener&, const LifeToken&) override {
    Drop("Initialize");
  }
  void SetListener(PurchasingListener&, const LifeToken&) override { Drop("SetListener"); }
  bool IsInitialized() const override { return false; }
  std::optional<Product> FindProduct(std::string_view) const override { return std::nullopt; }
  std::vector<Product> Products() const override { return {}; }
  void InitiatePurchase(std::string_view productId) override {
    Drop("InitiatePurchase(" + std::string(productId) + ")");
  }
  void RestoreTransactions(std::function<void(bool)>) override { Drop("RestoreTransactions"); }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("purchases", call, "purchase service"); }
};

// A name's position is its enum value, in both directions: value 1 is "NoProductsAvailable".
// Reordering the enum means reordering this table. With too few names the array would still
// compile, ending in empty strings.
constexpr std::array<std::string_view, 3> kInitFailureNames{"PurchasingUnavailable", "NoProductsAvailable",
                                                            "AppNotKnown"};
// Indexed by enum value in the same way. The purchase command lists these names with a count of
// its own, 8, which has to change along with this size.
constexpr std::array<std::string_view, 8> kPurchaseFailureNames{
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

// Exact, case-sensitive search that turns the index found into the enum value: "UserCancelled"
// matches at 4. A name not in the table gives nullopt, not the reason called Unknown. Enum cannot
// be deduced from the arguments, so callers spell it out.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
  // at() throws std::out_of_range for a value outside the table. The view returned points at a
  // string literal, so it stays valid for the whole run.
  return kInitFailureNames.at(static_cast<std::size_t>(reason));
}
std::optional<InitializationFailureReason> InitializationFailureReasonFromName(std::string_view name) {
  return FromName<InitializationFailureReason>(kInitFailureNames, name);
}
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  return kPurchaseFailureNames.at(static_cast<std::size_t>(reason));
}
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(std::string_view name) {
  return FromName<PurchaseFailureReason>(kPurchaseFailureNames, name);
}

Purchasing& Purchasing::Installed() {
  // Built on the first call and kept until exit, so the reference handed out does not dangle.
  static MissingPurchasing missing;
  return services::Installed<Purchasing>::Or(missing);
}

}  // namespace pd
