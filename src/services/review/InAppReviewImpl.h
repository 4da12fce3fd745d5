#pragma once
// What pd::InAppReview forwards to: the local stand-in here, the store's review flow on a phone.
#include "platform/InAppReview.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One review flow behind pd::InAppReview (the same operations, the same contract).
class InAppReviewImpl {
 public:
  virtual ~InAppReviewImpl() = default;
  virtual void RequestReviewFlow(InAppReview::RequestCompletion completion) = 0;
  virtual void LaunchReviewFlow(std::optional<ReviewTicket> ticket, InAppReview::LaunchCompletion completion) = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "review flow";
  static constexpr const char* kWhat = "review flow";
};

/// Makes service the one pd::InAppReview forwards to (see services/common/Installed.h).
inline void InstallInAppReview(InAppReviewImpl* service) { Installed<InAppReviewImpl>::Install(service); }

}  // namespace pd::services
