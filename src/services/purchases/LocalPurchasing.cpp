#include "services/purchases/LocalPurchasing.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

void RecordPurchasesCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "purchases"}, {"call", call}};
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

}  // namespace

LocalPurchasing::LocalPurchasing(Mode mode, Prices prices, Prices titles)
    : mode_(mode), prices_(std::move(prices)), titles_(std::move(titles)) {}

std::string LocalPurchasing::TitleOf(std::string_view productId) const {
  const auto title = titles_.find(productId);
  return title == titles_.end() ? std::string(productId) : title->second;
}

void LocalPurchasing::Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue,
                                 PurchasingListener& listener, const LifeToken& lifetime) {
  nlohmann::json ids = nlohmann::json::array();
  for (const ProductDefinition& product : catalogue) ids.push_back(product.id);
  RecordPurchasesCall("initialize", {{"module", module == PurchasingModule::GooglePlay ? "GooglePlay" : "Standard"},
                                     {"products", ids}});
  catalogue_ = std::move(catalogue);
  SetListener(listener, lifetime);
  initializing_ = true;
  if (mode_ == Mode::Windowed) EndInitialize(std::nullopt);
}

void LocalPurchasing::SetListener(PurchasingListener& listener, const LifeToken& lifetime) {
  listener_ = &listener;
  listenerLife_ = lifetime.Watch();
}

Product LocalPurchasing::Describe(std::string_view productId) const {
  Product product;
  product.id = std::string(productId);
  product.storeSpecificId = "local." + product.id;
  const auto defined =
      std::find_if(catalogue_.begin(), catalogue_.end(), [&](const ProductDefinition& d) { return d.id == productId; });
  if (defined != catalogue_.end()) product.type = defined->type;
  const auto price = prices_.find(productId);
  product.localizedPriceString = price == prices_.end() ? "?" : price->second;
  const auto off = unavailable_.find(productId);
  product.availableToPurchase = defined != catalogue_.end() && (off == unavailable_.end() || !off->second);
  return product;
}

std::optional<Product> LocalPurchasing::FindProduct(std::string_view productId) const {
  if (!initialized_) return std::nullopt;
  const bool known =
      std::any_of(catalogue_.begin(), catalogue_.end(), [&](const ProductDefinition& d) { return d.id == productId; });
  if (!known) return std::nullopt;
  return Describe(productId);
}

std::vector<Product> LocalPurchasing::Products() const {
  std::vector<Product> products;
  if (!initialized_) return products;
  for (const ProductDefinition& d : catalogue_) products.push_back(Describe(d.id));
  return products;
}

void LocalPurchasing::InitiatePurchase(std::string_view productId) {
  RecordPurchasesCall("purchase", {{"product", productId}});
  const Product product = Describe(productId);
  if (!initialized_ || !product.availableToPurchase) {
    due_.push_back(
        [product](PurchasingListener& l) { l.OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable); });
    return;
  }
  if (std::find(pending_.begin(), pending_.end(), product.id) != pending_.end()) {
    due_.push_back([product](PurchasingListener& l) {
      l.OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
    });
    return;
  }
  pending_.push_back(product.id);
  if (mode_ == Mode::Windowed) ShowSheet(product);
}

void LocalPurchasing::ShowSheet(const Product& product) {
  sheet_.Show("Purchase",
              {TitleOf(product.id), "Price: " + product.localizedPriceString, "(stand-in store: no money is taken)"},
              {{"Buy", [this, id = product.id] { CompletePurchase(id); }},
               {"Cancel", [this, id = product.id] { FailPurchase(id, PurchaseFailureReason::UserCancelled); }}});
}

void LocalPurchasing::RestoreTransactions(std::function<void(bool)> answer) {
  RecordPurchasesCall("restore");
  // The stand-in is no Apple store: the request is not taken.
  answers_.push_back([answer = std::move(answer)] {
    if (answer) answer(false);
  });
}

void LocalPurchasing::EndInitialize(std::optional<InitializationFailureReason> failure) {
  if (!initializing_)
    throw std::logic_error("purchases: no set-up is pending (the game has not initialised the service)");
  initializing_ = false;
  initialized_ = !failure;
  if (failure)
    due_.push_back([reason = *failure](PurchasingListener& l) { l.OnInitializeFailed(reason); });
  else
    due_.push_back([](PurchasingListener& l) { l.OnInitialized(); });
}

void LocalPurchasing::CompletePurchase(std::string_view productId) {
  std::erase(pending_, std::string(productId));
  due_.push_back([product = Describe(productId)](PurchasingListener& l) { l.OnProcessPurchase(product); });
}

void LocalPurchasing::FailPurchase(std::string_view productId, PurchaseFailureReason reason) {
  const auto it = std::find(pending_.begin(), pending_.end(), productId);
  if (it == pending_.end())
    throw std::logic_error("purchases: no purchase of " + std::string(productId) + " is pending");
  pending_.erase(it);
  due_.push_back(
      [product = Describe(productId), reason](PurchasingListener& l) { l.OnPurchaseFailed(product, reason); });
}

void LocalPurchasing::SetPrice(std::string_view productId, std::string_view price) {
  prices_[std::string(productId)] = std::string(price);
}

void LocalPurchasing::SetAvailable(std::string_view productId, bool available) {
  unavailable_[std::string(productId)] = !available;
}

void LocalPurchasing::Pump() {
  std::vector<Call> now;
  now.swap(due_);
  std::vector<std::function<void()>> answers;
  answers.swap(answers_);
  for (const Call& call : now) {
    if (listenerLife_.expired()) {
      Log::Warning("purchases: a store answer was dropped: the listening shop window is gone");
      continue;
    }
    try {
      call(*listener_);
    } catch (const std::exception& e) {
      Log::Error(std::string("purchases: the listener failed: ") + e.what());
    }
  }
  for (const auto& answer : answers) answer();
}

void LocalPurchasing::Reset(Mode mode, Prices prices, Prices titles) {
  mode_ = mode;
  prices_ = std::move(prices);
  titles_ = std::move(titles);
  unavailable_.clear();
  catalogue_.clear();
  initializing_ = false;
  initialized_ = false;
  pending_.clear();
  listener_ = nullptr;
  listenerLife_.reset();
  due_.clear();
  answers_.clear();
  sheet_.Hide();
}

}  // namespace pd::services
