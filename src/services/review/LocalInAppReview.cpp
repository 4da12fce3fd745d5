/*
 * Plays the store's review flow in two stages. A request or launch is logged and its completion is
 * queued as pending; EndRequest or EndLaunch, called by the protocol or by the windowed mode
 * itself, takes the oldest pending one and moves it to due_ with its result. Only Pump runs what
 * is due, so the game never gets its answer inside its own call.
 */
#include "services/review/LocalInAppReview.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

// fields must be a JSON object, as update() throws on any other type; hence the explicit empty
// object as default. A field with the same key as one of the three basic ones would replace it.
void RecordReviewCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "review"}, {"call", call}};
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

}  // namespace

void LocalInAppReview::RequestReviewFlow(InAppReview::RequestCompletion completion) {
  RecordReviewCall("request");
  // Pushed before EndRequest, which takes its completion from this queue and throws if it is
  // empty.
  pendingRequests_.Push(std::move(completion));
  if (mode_ == Mode::Windowed) EndRequest(ReviewErrorCode::NoError);
}

void LocalInAppReview::LaunchReviewFlow(std::optional<ReviewTicket> ticket, InAppReview::LaunchCompletion completion) {
  // A launch without a ticket is logged with a null ticket and goes on like any other.
  RecordReviewCall("launch", {{"ticket", ticket ? nlohmann::json(ticket->id) : nlohmann::json(nullptr)}});
  pendingLaunches_.Push(std::move(completion));
  if (mode_ != Mode::Windowed) return;
  sheet_.Show("Enjoying Pindrelle?", {"Rate it in the store", "(stand-in store: nothing is sent)"},
              {{"Rate 5 stars", [this] { EndLaunch(ReviewErrorCode::NoError); }},
               {"Not now", [this] { EndLaunch(ReviewErrorCode::NoError); }}});
}

void LocalInAppReview::EndRequest(ReviewErrorCode error) {
  // Throws before anything else is touched, so an answer nobody waits for uses up no ticket and
  // queues no call.
  InAppReview::RequestCompletion completion =
      pendingRequests_.TakeOldest("review: no request is pending (the game has not asked)");
  std::optional<ReviewTicket> ticket;
  // Only a granted request advances the counter: success, failure, success gives ticket 1, no
  // ticket, ticket 2.
  if (error == ReviewErrorCode::NoError) ticket = ReviewTicket{nextTicket_++};
  due_.Add([completion = std::move(completion), ticket, error] {
    if (completion) completion(ticket, error);
  });
}

void LocalInAppReview::EndLaunch(ReviewErrorCode error) {
  InAppReview::LaunchCompletion completion =
      pendingLaunches_.TakeOldest("review: no launch is pending (the game has not launched)");
  due_.Add([completion = std::move(completion), error] {
    if (completion) completion(error);
  });
}

void LocalInAppReview::Pump() { due_.Run("review flow"); }

void LocalInAppReview::Reset(Mode mode) {
  mode_ = mode;
  nextTicket_ = 1;
  pendingRequests_.Clear();
  pendingLaunches_.Clear();
  due_.Clear();
  // A card left up would still offer buttons that call EndLaunch, with no launch pending any more.
  sheet_.Hide();
}

}  // namespace pd::services
