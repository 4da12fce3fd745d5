// pd::Purchasing over the installed service, and the failure reasons' names.
#include <array>
#include <string>
#include <utility>

#include "services/purchases/PurchasingImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using PurchasingSlot = services::Installed<services::PurchasingImpl>;

namespace {

constexpr std::array<std::string_view, 3> kInitFailureNames{"PurchasingUnavailable", "NoProductsAvailable",
                                                            "AppNotKnown"};
constexpr std::array<std::string_view, 8> kPurchaseFailureNames{
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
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

namespace Purchasing {

void Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue, PurchasingListener& listener,
                const LifeToken& lifetime) {
  if (auto* service = PurchasingSlot::For("Initialize"))
    service->Initialize(module, std::move(catalogue), listener, lifetime);
}
void SetListener(PurchasingListener& listener, const LifeToken& lifetime) {
  if (auto* service = PurchasingSlot::For("SetListener")) service->SetListener(listener, lifetime);
}
bool IsInitialized() { return PurchasingSlot::Get() && PurchasingSlot::Get()->IsInitialized(); }
std::optional<Product> FindProduct(std::string_view productId) {
  return PurchasingSlot::Get() ? PurchasingSlot::Get()->FindProduct(productId) : std::nullopt;
}
std::vector<Product> Products() {
  return PurchasingSlot::Get() ? PurchasingSlot::Get()->Products() : std::vector<Product>{};
}
void InitiatePurchase(std::string_view productId) {
  if (auto* service = PurchasingSlot::For("InitiatePurchase(" + std::string(productId) + ")"))
    service->InitiatePurchase(productId);
}
void RestoreTransactions(std::function<void(bool)> answer) {
  if (auto* service = PurchasingSlot::For("RestoreTransactions")) service->RestoreTransactions(std::move(answer));
}

}  // namespace Purchasing
}  // namespace pd
