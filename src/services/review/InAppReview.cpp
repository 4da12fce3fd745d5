// pd::InAppReview over the installed review flow, and the error codes' names.
#include <array>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "services/review/InAppReviewImpl.h"

namespace pd {
namespace {

// Indexed by the value of ReviewErrorCode; the order must follow the enum, as both lookups below
// cast between the two.
constexpr std::array<std::string_view, 4> kCodeNames{"NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow",
                                                     "PlayStoreNotFound"};

services::InAppReviewImpl*& InstalledInAppReview() {
  static services::InAppReviewImpl* installed = nullptr;
  return installed;
}

// Returns the installed flow, or logs the dropped call and returns nullptr. The caller's
// completion is then never run.
services::InAppReviewImpl* InAppReviewFor(std::string_view call) {
  services::InAppReviewImpl* service = InstalledInAppReview();
  if (!service) Log::Warning("review flow: " + std::string(call) + " dropped: no review flow is installed");
  return service;
}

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

namespace services {
void InstallInAppReview(InAppReviewImpl* service) { InstalledInAppReview() = service; }
}  // namespace services

namespace InAppReview {

void RequestReviewFlow(RequestCompletion completion) {
  // The completion is moved on, so the installed flow holds it from here.
  if (auto* service = InAppReviewFor("RequestReviewFlow")) service->RequestReviewFlow(std::move(completion));
}
void LaunchReviewFlow(std::optional<ReviewTicket> ticket, LaunchCompletion completion) {
  if (auto* service = InAppReviewFor("LaunchReviewFlow")) service->LaunchReviewFlow(ticket, std::move(completion));
}

}  // namespace InAppReview
}  // namespace pd
