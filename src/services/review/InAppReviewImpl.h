#pragma once
// What pd::InAppReview forwards to: the local stand-in here, the store's review flow on a phone.
#include "platform/InAppReview.h"

namespace pd::services {

/// One review flow behind pd::InAppReview (the same operations, the same contract).
class InAppReviewImpl {
 public:
  virtual ~InAppReviewImpl() = default;
  virtual void RequestReviewFlow(InAppReview::RequestCompletion completion) = 0;
  virtual void LaunchReviewFlow(std::optional<ReviewTicket> ticket, InAppReview::LaunchCompletion completion) = 0;
};

/// Makes service the one pd::InAppReview forwards to; nullptr uninstalls (calls are dropped).
void InstallInAppReview(InAppReviewImpl* service);

}  // namespace pd::services
