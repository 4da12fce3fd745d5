#pragma once
// The automation protocol's answers for the purchase service's stand-in: the words after
// `service purchases`.
#include <string>
#include <vector>

#include "services/purchases/LocalPurchasing.h"

namespace pd::services {

/// Carries out `init ok`, `init fail REASON`, `complete PRODUCT [TRANSACTION]`, `fail PRODUCT REASON`,
/// `price PRODUCT TEXT` or `available PRODUCT true|false`. Throws std::invalid_argument saying
/// what was expected, std::logic_error when nothing waits for that answer.
void RunPurchasesCommand(LocalPurchasing& service, const std::vector<std::string>& words);

}  // namespace pd::services
