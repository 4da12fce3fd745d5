// pd::Purchasing over the installed service, and the failure reasons' names.
#include <array>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "services/purchases/PurchasingImpl.h"

namespace pd {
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

services::PurchasingImpl*& InstalledPurchasing() {
  static services::PurchasingImpl* installed = nullptr;
  return installed;
}

services::PurchasingImpl* PurchasingFor(std::string_view call) {
  services::PurchasingImpl* service = InstalledPurchasing();
  if (!service) Log::Warning("purchases: " + std::string(call) + " dropped: no purchase service is installed");
  return service;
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

namespace services {
void InstallPurchasing(PurchasingImpl* service) { InstalledPurchasing() = service; }
}  // namespace services

namespace Purchasing {

void Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue, PurchasingListener& listener,
                const LifeToken& lifetime) {
  if (auto* service = PurchasingFor("Initialize"))
    service->Initialize(module, std::move(catalogue), listener, lifetime);
}
void SetListener(PurchasingListener& listener, const LifeToken& lifetime) {
  if (auto* service = PurchasingFor("SetListener")) service->SetListener(listener, lifetime);
}
bool IsInitialized() { return InstalledPurchasing() && InstalledPurchasing()->IsInitialized(); }
std::optional<Product> FindProduct(std::string_view productId) {
  return InstalledPurchasing() ? InstalledPurchasing()->FindProduct(productId) : std::nullopt;
}
std::vector<Product> Products() {
  return InstalledPurchasing() ? InstalledPurchasing()->Products() : std::vector<Product>{};
}
void InitiatePurchase(std::string_view productId) {
  if (auto* service = PurchasingFor("InitiatePurchase(" + std::string(productId) + ")"))
    service->InitiatePurchase(productId);
}
void RestoreTransactions(std::function<void(bool)> answer) {
  if (auto* service = PurchasingFor("RestoreTransactions")) service->RestoreTransactions(std::move(answer));
}

}  // namespace Purchasing
}  // namespace pd
