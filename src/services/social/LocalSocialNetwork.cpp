/*
 * Imitates a social network's start-up and share calls. Each completion waits in a pending queue
 * until EndInitialize or EndShare takes the oldest, then in due_ until Pump runs it; visibility
 * changes pass through the same due_ queue, which keeps them in order with the completions. The
 * protocol ends calls in scripted mode, while in windowed mode start-up ends at once and the share
 * card's buttons end a share.
 */
#include "services/social/LocalSocialNetwork.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

void RecordSocialCall(const char* call, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json event = {{"kind", "service"}, {"service", "social"}, {"call", call}};
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

// The first member is set only for a cancelled share, the second only for an error, the third only
// for a post with an id. Completed leaves everything at its default, so it differs from Posted
// just by the missing id.
ShareOutcome OutcomeOf(LocalSocialNetwork::ShareEnd end) {
  switch (end) {
    case LocalSocialNetwork::ShareEnd::Completed:
      return {};
    case LocalSocialNetwork::ShareEnd::Posted:
      return {false, "", "local-post-1"};
    case LocalSocialNetwork::ShareEnd::Cancelled:
      return {true, "", ""};
    case LocalSocialNetwork::ShareEnd::Error:
      return {false, "the stand-in network refused the share", ""};
  }
  return {};
}

}  // namespace

void LocalSocialNetwork::Initialize(SocialNetwork::InitCompletion completion,
                                    SocialNetwork::VisibilityHandler visibility) {
  RecordSocialCall("initialize");
  // Replaces the handler of an earlier Initialize, even if this one ends in failure.
  visibility_ = std::move(visibility);
  pendingInits_.Push(std::move(completion));
  if (mode_ == Mode::Windowed) EndInitialize(true);
}

void LocalSocialNetwork::ActivateApp() { RecordSocialCall("activate"); }

void LocalSocialNetwork::ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                                   std::string_view pictureUrl, SocialNetwork::ShareCompletion completion) {
  RecordSocialCall("share",
                   {{"link", contentUrl}, {"title", title}, {"description", description}, {"picture", pictureUrl}});
  pendingShares_.Push(std::move(completion));
  if (mode_ != Mode::Windowed) return;
  // Queued, not called: the card goes up now, and the game hears that it is covered at the next
  // Pump.
  Visible(false);
  sheet_.Show(
      "Share", {std::string(title), std::string(contentUrl), "(stand-in network: nothing is posted)"},
      {{"Post", [this] { EndShare(ShareEnd::Completed); }}, {"Cancel", [this] { EndShare(ShareEnd::Cancelled); }}});
}

void LocalSocialNetwork::EndInitialize(bool ok) {
  SocialNetwork::InitCompletion completion =
      pendingInits_.TakeOldest("social: no initialisation is pending (the game has not asked)");
  // Once true it stays true until Reset: `init ok` followed by a second round ending in `init
  // fail` still leaves the network initialised. The flag changes here at once, while the
  // completion waits for Pump; as that takes no argument, the game has to ask IsInitialized for
  // the result.
  initialized_ = initialized_ || ok;
  Due([completion = std::move(completion)] {
    if (completion) completion();
  });
}

void LocalSocialNetwork::EndShare(ShareEnd end) {
  SocialNetwork::ShareCompletion completion =
      pendingShares_.TakeOldest("social: no share is pending (the game has not shared)");
  // Queued ahead of the completion, so the game is told it is visible again before it learns how
  // the share ended.
  if (mode_ == Mode::Windowed) Visible(true);
  Due([completion = std::move(completion), outcome = OutcomeOf(end)] {
    if (completion) completion(outcome);
  });
}

void LocalSocialNetwork::Visible(bool shown) {
  // Captures a copy of the handler, so a call already queued still goes to the handler that was
  // set at that moment.
  Due([handler = visibility_, shown] {
    if (handler) handler(shown);
  });
}

void LocalSocialNetwork::Pump() { due_.Run("social network"); }

void LocalSocialNetwork::Reset(Mode mode) {
  mode_ = mode;
  initialized_ = false;
  pendingInits_.Clear();
  pendingShares_.Clear();
  visibility_ = nullptr;
  due_.Clear();
  // Takes the card down with the share it belonged to; its buttons would otherwise call EndShare
  // with nothing pending, which throws.
  sheet_.Hide();
}

}  // namespace pd::services
