/*
 * Moves each review call through two queues: a request or launch is recorded and its completion
 * waits as pending, then EndRequest or EndLaunch takes the oldest one, binds the result to it and
 * puts it in due_, which Pump runs. Windowed mode ends calls itself, at once or from a sheet
 * button; Scripted mode leaves that to the caller. A mark file in the data folder carries the
 * player's rating over to later runs.
 */
#include "services/review/LocalInAppReview.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/events/EventLog.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

// Marks, in the data folder, that the player has rated: the store asks a rater no more.
constexpr const char* kRatedFile = "store-review-rated";

std::filesystem::path RatedMark() {
  // Without this test an empty folder would give a relative path, and the mark would land in the
  // working directory.
  const std::filesystem::path folder = Application::DataFolder();
  return folder.empty() ? std::filesystem::path{} : folder / kRatedFile;
}

bool RatedBefore() {
  const std::filesystem::path mark = RatedMark();
  std::error_code ec;
  // With the error_code overload a failed lookup yields false instead of throwing, so it counts as
  // not rated.
  return !mark.empty() && std::filesystem::exists(mark, ec);
}

void RememberRated() {
  const std::filesystem::path mark = RatedMark();
  if (mark.empty()) return;
  std::ofstream out(mark);
  out << "rated\n";
  if (!out) Log::Warning("review: cannot remember the rating in " + mark.string() + "; the sheet may show again");
}

void RecordReviewCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "review"}, {"call", call}};
  // update overwrites equal keys, so fields must not contain kind, service or call.
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

}  // namespace

void LocalInAppReview::RequestReviewFlow(InAppReview::RequestCompletion completion) {
  RecordReviewCall("request");
  // Must come before EndRequest, which takes its completion from this queue and throws when it is
  // empty.
  pendingRequests_.Push(std::move(completion));
  if (mode_ == Mode::Windowed) EndRequest(ReviewErrorCode::NoError);
}

void LocalInAppReview::LaunchReviewFlow(std::optional<ReviewTicket> ticket, InAppReview::LaunchCompletion completion) {
  RecordReviewCall("launch", {{"ticket", ticket ? nlohmann::json(ticket->id) : nlohmann::json(nullptr)}});
  pendingLaunches_.Push(std::move(completion));
  if (mode_ != Mode::Windowed) return;
  if (MayShowSheet()) {
    ShowSheet();
  } else {
    EndLaunch(ReviewErrorCode::NoError);  // the store shows nothing and says nothing went wrong
  }
}

bool LocalInAppReview::MayShowSheet() const { return !shownThisRun_ && !RatedBefore(); }

void LocalInAppReview::ShowSheet() {
  // Set as the sheet opens, so "Not now" also uses up this run's showing.
  shownThisRun_ = true;
  sheet_.Show("Enjoying Pindrelle?", {"Rate it in the store", "(stand-in store: nothing is sent)"},
              {{"Rate 5 stars",
                [this] {
                  RememberRated();
                  EndLaunch(ReviewErrorCode::NoError);
                }},
               {"Not now", [this] { EndLaunch(ReviewErrorCode::NoError); }}});
}

void LocalInAppReview::EndRequest(ReviewErrorCode error) {
  InAppReview::RequestCompletion completion =
      pendingRequests_.TakeOldest("review: no request is pending (the game has not asked)");
  std::optional<ReviewTicket> ticket;
  // Numbers are spent on success alone: ok, error, ok gives ticket 1, none, ticket 2.
  if (error == ReviewErrorCode::NoError) ticket = ReviewTicket{nextTicket_++};
  due_.Add([completion = std::move(completion), ticket, error] {
    // Calling an empty std::function would throw, so a caller may pass none.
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
  shownThisRun_ = false;
  // Waiting completions are dropped uncalled, so no answer from the old run reaches the new one.
  // The mark file stays, and a player who has rated is still not asked.
  pendingRequests_.Clear();
  pendingLaunches_.Clear();
  due_.Clear();
  sheet_.Hide();
}

}  // namespace pd::services
