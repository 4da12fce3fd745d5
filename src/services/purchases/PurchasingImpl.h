#pragma once
// What pd::Purchasing forwards to: the local stand-in here, the device's store on a phone.
// Start-up installs one; the platform header's contract binds every implementation.
#include "platform/Purchasing.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One purchase service behind pd::Purchasing (the same operations, the same contract).
class PurchasingImpl {
 public:
  virtual ~PurchasingImpl() = default;
  virtual void Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue,
                          PurchasingListener& listener, const LifeToken& lifetime) = 0;
  virtual void SetListener(PurchasingListener& listener, const LifeToken& lifetime) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::optional<Product> FindProduct(std::string_view productId) const = 0;
  virtual std::vector<Product> Products() const = 0;
  virtual void InitiatePurchase(std::string_view productId) = 0;
  virtual void RestoreTransactions(std::function<void(bool)> answer) = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "purchases";
  static constexpr const char* kWhat = "purchase service";
};

/// Makes service the one pd::Purchasing forwards to (see services/common/Installed.h).
inline void InstallPurchasing(PurchasingImpl* service) { Installed<PurchasingImpl>::Install(service); }

}  // namespace pd::services
