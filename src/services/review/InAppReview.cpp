// pd::InAppReview over the installed review flow, and the error codes' names.
#include <array>
#include <string>
#include <utility>

#include "services/review/InAppReviewImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using InAppReviewSlot = services::Installed<services::InAppReviewImpl>;

namespace {

constexpr std::array<std::string_view, 4> kCodeNames{"NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow",
                                                     "PlayStoreNotFound"};

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  const auto index = static_cast<std::size_t>(code);
  return index < kCodeNames.size() ? kCodeNames[index] : std::string_view("ErrorLaunchingFlow");
}

std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kCodeNames.size(); ++i)
    if (kCodeNames[i] == name) return static_cast<ReviewErrorCode>(i);
  return std::nullopt;
}

namespace InAppReview {

void RequestReviewFlow(RequestCompletion completion) {
  if (auto* service = InAppReviewSlot::For("RequestReviewFlow")) service->RequestReviewFlow(std::move(completion));
}
void LaunchReviewFlow(std::optional<ReviewTicket> ticket, LaunchCompletion completion) {
  if (auto* service = InAppReviewSlot::For("LaunchReviewFlow"))
    service->LaunchReviewFlow(ticket, std::move(completion));
}

}  // namespace InAppReview
}  // namespace pd
