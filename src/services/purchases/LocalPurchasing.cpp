/*
 * Plays the store: it takes a catalogue, accepts purchases, and hands paid ones to the game's
 * listener until the game answers Complete. Outcomes are queued, and Pump delivers them, so the
 * listener is not called from inside its own request. A purchase moves from pending_ to
 * unfinished_, which is mirrored on file, and to handing_, the queue for the next delivery. Finish
 * alone takes a single one off the unfinished list; the others are handed over again after the
 * next successful set-up, even in a later run.
 */
#include "services/purchases/LocalPurchasing.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

// The given fields are merged over the three common ones, so a field named kind, service or call
// would replace the common value.
void RecordPurchasesCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "purchases"}, {"call", call}};
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

// Unique across runs, so a new purchase is never taken for an earlier one.
std::string NewTransactionId(int& made) {
  // Drawn once per process and shared by its ids, while the counter tells them apart: with run
  // 0x1a2b the third id is "local-00001a2b-3".
  static const unsigned run = std::random_device{}();
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%08x", run);
  return "local-" + std::string(prefix) + "-" + std::to_string(++made);
}

}  // namespace

LocalPurchasing::LocalPurchasing(Mode mode, Prices prices, Prices titles, std::filesystem::path unfinishedFile)
    : mode_(mode), prices_(std::move(prices)), titles_(std::move(titles)), unfinishedFile_(std::move(unfinishedFile)) {
  // Only reads the list; its purchases are queued for the listener when EndInitialize succeeds.
  LoadUnfinished();
}

std::string LocalPurchasing::TitleOf(std::string_view productId) const {
  const auto title = titles_.find(productId);
  return title == titles_.end() ? std::string(productId) : title->second;
}

void LocalPurchasing::Initialize(PurchasingModule module, std::vector<ProductDefinition> catalogue,
                                 PurchasingListener& listener, const LifeToken& lifetime) {
  nlohmann::json ids = nlohmann::json::array();
  // The ids are copied for the event before the catalogue is moved away below.
  for (const ProductDefinition& product : catalogue) ids.push_back(product.id);
  RecordPurchasesCall("initialize", {{"module", module == PurchasingModule::GooglePlay ? "GooglePlay" : "Standard"},
                                     {"products", ids}});
  catalogue_ = std::move(catalogue);
  SetListener(listener, lifetime);
  initializing_ = true;
  // Even in a window the listener hears of the set-up at the next Pump, since EndInitialize only
  // queues the call.
  if (mode_ == Mode::Windowed) EndInitialize(std::nullopt);
}

// The raw pointer may be used only while listenerLife_ has not expired. Queued calls take the
// listener as an argument, so those still waiting go to whichever listener is set when Pump runs.
void LocalPurchasing::SetListener(PurchasingListener& listener, const LifeToken& lifetime) {
  listener_ = &listener;
  listenerLife_ = lifetime.Watch();
}

// Also answers for an id outside the catalogue, which failed purchases need: such a product is not
// available, and its price reads "?" unless one was set.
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
  // No entry in unavailable_ means available; an entry of false says the same, as SetAvailable
  // leaves it after switching a product back on.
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

// Ends in one of three ways: a queued failure for a product that can't be bought, a queued failure
// for one already being bought, or a new entry in pending_. Scripted mode then waits for
// CompletePurchase or FailPurchase.
void LocalPurchasing::InitiatePurchase(std::string_view productId) {
  RecordPurchasesCall("purchase", {{"product", productId}});
  const Product product = Describe(productId);
  if (!initialized_ || !product.availableToPurchase) {
    due_.push_back(
        [product](PurchasingListener& l) { l.OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable); });
    return;
  }
  // One purchase per product at a time; the refusal concerns the second request, and the first
  // stays pending.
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
  // Takes effect at once, so FindProduct and Products answer before the listener has heard
  // OnInitialized. A failed repeat also withdraws an earlier set-up.
  initialized_ = !failure;
  if (failure)
    due_.push_back([reason = *failure](PurchasingListener& l) { l.OnInitializeFailed(reason); });
  else
    due_.push_back([](PurchasingListener& l) { l.OnInitialized(); });
  if (failure) return;
  // What earlier runs paid for and the game never finished comes again, after the set-up.
  for (const Transaction& paid : unfinished_) {
    // A purchase completed before the set-up is already in both lists; comparing ids keeps it from
    // being delivered twice in one go.
    const bool handing =
        std::any_of(handing_.begin(), handing_.end(), [&](const Transaction& t) { return t.id == paid.id; });
    if (!handing) handing_.push_back(paid);
  }
}

// Unlike FailPurchase, this needs no pending request, so a purchase can arrive unasked. Passing
// the id of an earlier transaction delivers that one again instead of making a new one.
void LocalPurchasing::CompletePurchase(std::string_view productId, std::string transactionId) {
  std::erase(pending_, std::string(productId));
  if (transactionId.empty()) transactionId = NewTransactionId(madeIds_);
  HandOver({std::string(productId), std::move(transactionId)});
}

// Kept (on file) before the listener hears of it, until the listener answers Complete.
void LocalPurchasing::HandOver(const Transaction& transaction) {
  const bool known =
      std::any_of(unfinished_.begin(), unfinished_.end(), [&](const Transaction& t) { return t.id == transaction.id; });
  // A repeated id is stored once but still queued, so the listener can be tested with the same
  // transaction twice.
  if (!known) {
    unfinished_.push_back(transaction);
    SaveUnfinished();
  }
  handing_.push_back(transaction);
}

void LocalPurchasing::Deliver() {
  if (handing_.empty()) return;
  if (!initialized_ || listenerLife_.expired()) {
    // Pump gets here on each run while a purchase is held, so the flag limits the warning to one
    // per hold.
    if (!heldWarned_)
      Log::Warning(
          "purchases: a paid purchase is kept until the service is set up and has a listener; it is handed over "
          "then");
    heldWarned_ = true;
    return;
  }
  heldWarned_ = false;
  std::vector<Transaction> now;
  // The loop works on its own list, so a purchase completed by the listener meanwhile waits for
  // the next Pump.
  now.swap(handing_);
  for (const Transaction& transaction : now) {
    Product product = Describe(transaction.product);
    product.transactionID = transaction.id;
    // Stays Pending when the listener throws, so the purchase remains in unfinished_ and returns
    // after the next successful set-up.
    PurchaseProcessingResult result = PurchaseProcessingResult::Pending;
    try {
      result = listener_->OnProcessPurchase(product);
    } catch (const std::exception& e) {
      Log::Error(std::string("purchases: the listener failed: ") + e.what() + "; the purchase stays unfinished");
    }
    if (result == PurchaseProcessingResult::Complete) Finish(transaction);
  }
}

void LocalPurchasing::Finish(const Transaction& transaction) {
  RecordPurchasesCall("finish", {{"product", transaction.product}, {"transaction", transaction.id}});
  const auto before = unfinished_.size();
  std::erase_if(unfinished_, [&](const Transaction& t) { return t.id == transaction.id; });
  // The file is rewritten only when something was removed; a transaction delivered twice is
  // already gone at its second Complete.
  if (unfinished_.size() != before) SaveUnfinished();
}

void LocalPurchasing::LoadUnfinished() {
  unfinished_.clear();
  if (unfinishedFile_.empty()) return;
  std::ifstream in(unfinishedFile_);
  if (!in) return;
  // Broken JSON gives a discarded value instead of an exception; it is no array and so takes the
  // damaged-file path.
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  const auto isTransaction = [](const nlohmann::json& t) {
    return t.is_object() && t.contains("product") && t["product"].is_string() && t.contains("transaction") &&
           t["transaction"].is_string();
  };
  // One malformed entry rejects the whole list, while an empty array passes and leaves nothing
  // unfinished.
  if (!stored.is_array() || !std::all_of(stored.begin(), stored.end(), isTransaction)) {
    // Moved aside, not overwritten by the next purchase: what it held can still be looked at.
    std::filesystem::path aside = unfinishedFile_;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(unfinishedFile_, aside, ec);
    Log::Warning("purchases: " + unfinishedFile_.string() +
                 " does not hold a list of {\"product\", \"transaction\"}; " +
                 (ec ? "it could not be moved aside (" + ec.message() + ")" : "moved aside to " + aside.string()) +
                 ", and no unfinished purchase is handed again");
    return;
  }
  for (const nlohmann::json& t : stored) unfinished_.push_back({t["product"], t["transaction"]});
}

// Written to a side file and renamed over the old one, so a kill never leaves half a list.
void LocalPurchasing::SaveUnfinished() const {
  // Without a path, unfinished purchases live in memory alone.
  if (unfinishedFile_.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const Transaction& t : unfinished_) list.push_back({{"product", t.product}, {"transaction", t.id}});
  std::filesystem::path side = unfinishedFile_;
  side += ".new";
  {
    std::ofstream out(side, std::ios::trunc);
    out << list.dump() << '\n';
    // Leaving before the rename keeps the last complete list in place.
    if (!out.flush()) {
      Log::Warning("purchases: could not write " + side.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(side, unfinishedFile_, ec);
  if (ec) Log::Warning("purchases: could not replace " + unfinishedFile_.string() + ": " + ec.message());
}

void LocalPurchasing::FailPurchase(std::string_view productId, PurchaseFailureReason reason) {
  const auto it = std::find(pending_.begin(), pending_.end(), productId);
  if (it == pending_.end())
    throw std::logic_error("purchases: no purchase of " + std::string(productId) + " is pending");
  pending_.erase(it);
  // The product is described now, so a price changed before the next Pump does not alter this
  // report.
  due_.push_back(
      [product = Describe(productId), reason](PurchasingListener& l) { l.OnPurchaseFailed(product, reason); });
}

void LocalPurchasing::SetPrice(std::string_view productId, std::string_view price) {
  prices_[std::string(productId)] = std::string(price);
}

void LocalPurchasing::SetAvailable(std::string_view productId, bool available) {
  // Stored inverted: SetAvailable("gems", false) stores true, which Describe reads as switched
  // off.
  unavailable_[std::string(productId)] = !available;
}

void LocalPurchasing::Pump() {
  std::vector<Call> now;
  // Both queues are emptied before anything runs, so requests made from inside a callback are
  // answered at the next Pump.
  now.swap(due_);
  std::vector<std::function<void()>> answers;
  answers.swap(answers_);
  for (const Call& call : now) {
    // Tested before each call, because an earlier one may have destroyed the listener.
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
  // Comes after the store answers, so a queued OnInitialized reaches the listener before the first
  // paid purchase does.
  Deliver();
  for (const auto& answer : answers) answer();
}

// madeIds_ is left counting: the run's prefix stays the same, so starting again at 1 would repeat
// transaction ids.
void LocalPurchasing::Reset(Mode mode, Prices prices, Prices titles, std::filesystem::path unfinishedFile) {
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
  handing_.clear();
  heldWarned_ = false;
  unfinishedFile_ = std::move(unfinishedFile);
  // Must follow the new path; it replaces unfinished_ with what that file holds, or with nothing
  // if there is none.
  LoadUnfinished();
  sheet_.Hide();
}

}  // namespace pd::services
