#include "services/purchases/PurchasesCommands.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace pd::services {
namespace {

constexpr const char* kPurchasesUsage =
    "init ok, init fail REASON, complete PRODUCT [TRANSACTION], fail PRODUCT REASON, price PRODUCT TEXT or available "
    "PRODUCT "
    "true|false";

// count includes the verb itself, hence the minus one in the message: `price gem` has size 2
// against 3 and reports 1 words. Reads words[0], so words must not be empty.
void Expect(const std::vector<std::string>& words, std::size_t count, const char* shape) {
  if (words.size() != count)
    throw std::invalid_argument("purchases " + words[0] + ": expected " + shape + ", got " +
                                std::to_string(words.size() - 1) + " words after '" + words[0] + "'");
}

// Calls nameOf with 0 to count - 1. The callers' counts must match the name tables: a larger one
// makes the lookup throw std::out_of_range instead of the intended message, a smaller one leaves
// reasons out.
template <class Names>
std::string Listed(Names nameOf, int count) {
  std::string names;
  for (int i = 0; i < count; ++i) names += (i ? ", " : "") + std::string(nameOf(i));
  return names;
}

InitializationFailureReason InitReason(const std::string& word) {
  if (auto reason = InitializationFailureReasonFromName(word)) return *reason;
  throw std::invalid_argument(
      "purchases init fail: no reason named '" + word + "' (reasons: " +
      Listed([](int i) { return InitializationFailureReasonName(static_cast<InitializationFailureReason>(i)); }, 3) +
      ")");
}

PurchaseFailureReason BuyReason(const std::string& word) {
  if (auto reason = PurchaseFailureReasonFromName(word)) return *reason;
  throw std::invalid_argument(
      "purchases fail: no reason named '" + word + "' (reasons: " +
      Listed([](int i) { return PurchaseFailureReasonName(static_cast<PurchaseFailureReason>(i)); }, 8) + ")");
}

// A store's transaction ids are short and plain; the game keeps them in stored key names.
std::string TransactionId(const std::string& word) {
  // all_of is true for an empty word, so emptiness needs its own test. The cast matters because
  // isalnum is undefined for negative char values.
  const bool plain = !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
  });
  if (!plain)
    throw std::invalid_argument("purchases complete: a TRANSACTION is 1 to 64 letters, digits or . - _ :, got '" +
                                word + "'");
  return word;
}

}  // namespace

void RunPurchasesCommand(LocalPurchasing& service, const std::vector<std::string>& words) {
  if (words.empty()) throw std::invalid_argument("purchases: expected " + std::string(kPurchasesUsage));
  const std::string& verb = words[0];
  if (verb == "init") {
    if (words.size() == 2 && words[1] == "ok") return service.EndInitialize(std::nullopt);
    if (words.size() == 3 && words[1] == "fail") return service.EndInitialize(InitReason(words[2]));
    throw std::invalid_argument("purchases init: expected 'ok' or 'fail REASON'");
  }
  if (verb == "complete") {
    if (words.size() == 3) return service.CompletePurchase(words[1], TransactionId(words[2]));
    Expect(words, 2, "PRODUCT [TRANSACTION]");
    return service.CompletePurchase(words[1]);
  }
  if (verb == "fail") {
    Expect(words, 3, "PRODUCT REASON");
    return service.FailPurchase(words[1], BuyReason(words[2]));
  }
  if (verb == "price") {
    Expect(words, 3, "PRODUCT TEXT (quote a text with blanks)");
    return service.SetPrice(words[1], words[2]);
  }
  if (verb == "available") {
    Expect(words, 3, "PRODUCT true|false");
    // Without this check a word such as `yes` would compare unequal to "true" and make the product
    // unavailable.
    if (words[2] != "true" && words[2] != "false")
      throw std::invalid_argument("purchases available: expected true or false, got '" + words[2] + "'");
    return service.SetAvailable(words[1], words[2] == "true");
  }
  throw std::invalid_argument("purchases: expected " + std::string(kPurchasesUsage) + ", got '" + verb + "'");
}

}  // namespace pd::services
