// The installed review flow, what the game meets while none is, and the error codes' names.
#include "platform/InAppReview.h"

#include <array>
#include <string>
#include <utility>

#include "services/common/Installed.h"

namespace pd {

namespace {

// No review flow: calls are dropped with a warning, and their completions never come.
class MissingInAppReview final : public InAppReview {
 public:
  void RequestReviewFlow(RequestCompletion) override { Drop("RequestReviewFlow"); }
  void LaunchReviewFlow(std::optional<ReviewTicket>, LaunchCompletion) override { Drop("LaunchReviewFlow"); }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("review flow", call, "review flow"); }
};

// Indexed by the value of ReviewErrorCode; the order must follow the enum, as both lookups below
// cast between the two.
constexpr std::array<std::string_view, 4> kCodeNames{"NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow",
                                                     "PlayStoreNotFound"};

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  // Unlike the purchase reasons' lookup this never throws: a value outside the table, such as 4,
  // is reported as "ErrorLaunchingFlow". Turning that name back into a code therefore gives
  // ErrorLaunchingFlow, not the value that went in.
  const auto index = static_cast<std::size_t>(code);
  return index < kCodeNames.size() ? kCodeNames[index] : std::string_view("ErrorLaunchingFlow");
}

std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kCodeNames.size(); ++i)
    if (kCodeNames[i] == name) return static_cast<ReviewErrorCode>(i);
  // "ok" is not in the table; RunReviewCommand handles that word itself.
  return std::nullopt;
}

InAppReview& InAppReview::Installed() {
  static MissingInAppReview missing;
  return services::Installed<InAppReview>::Or(missing);
}

}  // namespace pd
