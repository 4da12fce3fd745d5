#pragma once
// The store's in-app review flow: ask for a flow, then launch it, after which the store may
// have shown its rating prompt. Calls return at once on the main thread; completions come
// once, later (never inside the call), on the main thread at the start of a frame.
#include <functional>
#include <optional>
#include <string_view>

namespace pd {

/// The flow's error codes, with the store's numbers.
enum class ReviewErrorCode {
  NoError = 0,
  ErrorRequestingFlow = 1,
  ErrorLaunchingFlow = 2,
  PlayStoreNotFound = 3,
};

/// The code's name as the store spells it, e.g. "PlayStoreNotFound".
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name);

/// A granted review flow, handed back to launch it.
struct ReviewTicket {
  int id = 0;
};

namespace InAppReview {

/// Called once: a ticket with NoError, or no ticket and the error.
using RequestCompletion = std::function<void(std::optional<ReviewTicket> ticket, ReviewErrorCode error)>;
/// Called once with NoError when the flow ran (the prompt may have shown), else the error.
using LaunchCompletion = std::function<void(ReviewErrorCode error)>;

/// Asks the store for a review flow.
void RequestReviewFlow(RequestCompletion completion);
/// Launches the flow of ticket (an empty one is handed over as it is; the store decides).
void LaunchReviewFlow(std::optional<ReviewTicket> ticket, LaunchCompletion completion);

}  // namespace InAppReview
}  // namespace pd
