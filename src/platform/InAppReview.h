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

/// The store's in-app review flow. The game reaches the installed one through
/// InAppReview::Installed().
class InAppReview {
 public:
  /// Called once: a ticket with NoError, or no ticket and the error.
  using RequestCompletion = std::function<void(std::optional<ReviewTicket> ticket, ReviewErrorCode error)>;
  /// Called once with NoError when the flow ran (the prompt may have shown), else the error.
  using LaunchCompletion = std::function<void(ReviewErrorCode error)>;

  /// The flow start-up installed (the local stand-in here, the store's review flow on a phone).
  /// While none is, every call is dropped with a warning and its completion never comes.
  static InAppReview& Installed();

  virtual ~InAppReview() = default;
  /// Asks the store for a review flow.
  virtual void RequestReviewFlow(RequestCompletion completion) = 0;
  /// Launches the flow of ticket (an empty one is handed over as it is; the store decides).
  virtual void LaunchReviewFlow(std::optional<ReviewTicket> ticket, LaunchCompletion completion) = 0;
};

}  // namespace pd
