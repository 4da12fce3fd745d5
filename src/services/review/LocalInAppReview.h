#pragma once
// The store review flow's local stand-in. Every call it gets is recorded in the event log as
// {"kind":"service","service":"review","call":"request"|"launch",…}. Headless it waits for the
// protocol's `service review request ok|ERROR` and `service review launch ok|ERROR`. In a
// window a request is granted at once and a launch shows a rating sheet (five stars or not
// now) that the player answers with the mouse; either way the flow ends without an error, as
// the store's does. As a store rations its prompt, the sheet shows at most once a run and
// never again once the player has rated (remembered in the data folder); a launch then ends
// at once without an error, as the store's does when it shows nothing. Nothing is rated
// anywhere.
#include <functional>
#include <vector>

#include "platform/InAppReview.h"
#include "services/common/DueCalls.h"
#include "services/common/PendingCalls.h"
#include "services/sheets/ServiceSheet.h"

namespace pd::services {

class LocalInAppReview final : public InAppReview {
 public:
  enum class Mode { Scripted, Windowed };

  explicit LocalInAppReview(Mode mode = Mode::Scripted) : mode_(mode) {}

  void RequestReviewFlow(InAppReview::RequestCompletion completion) override;
  void LaunchReviewFlow(std::optional<ReviewTicket> ticket, InAppReview::LaunchCompletion completion) override;

  /// Ends the oldest pending request with error (NoError grants a ticket). Throws
  /// std::logic_error when none is pending.
  void EndRequest(ReviewErrorCode error);
  /// Ends the oldest pending launch. Throws std::logic_error when none is pending.
  void EndLaunch(ReviewErrorCode error);

  /// Once a frame: calls the completions answered before this call, oldest first.
  void Pump();
  /// A fresh start (a new run): nothing pending, tickets counted from 1 again, the sheet not
  /// shown yet.
  void Reset(Mode mode);

 private:
  /// The rating sheet may show: not shown this run, never rated.
  bool MayShowSheet() const;
  void ShowSheet();

  Mode mode_ = Mode::Scripted;
  int nextTicket_ = 1;
  bool shownThisRun_ = false;
  PendingCalls<InAppReview::RequestCompletion> pendingRequests_{"review: requests"};
  PendingCalls<InAppReview::LaunchCompletion> pendingLaunches_{"review: launches"};
  DueCalls due_;
  ServiceSheet sheet_;
};

}  // namespace pd::services
