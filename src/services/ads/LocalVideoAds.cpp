/*
 * Plays the part of a video ad service by queueing callbacks in due_, which Pump later runs
 * against the listeners. onScreen_ holds the state of play: Show sets it and is refused while it
 * is set, and EndVideo clears it. In windowed mode a video ends through the timer in Advance or a
 * button of the overlay, and both go through EndVideo and then MakeReady. In scripted mode it
 * stays until EndVideo is called from outside.
 */
#include "services/ads/LocalVideoAds.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services {
namespace {

void RecordAdsCall(const char* call, nlohmann::json fields) {
  nlohmann::json event = {{"kind", "service"}, {"service", "ads"}, {"call", call}};
  event.update(fields);
  engine::EventLog::Record(std::move(event));
}

// The service's game ids are 7 decimal digits.
bool IsGameId(std::string_view id) {
  return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LocalVideoAds::LocalVideoAds(Mode mode, std::vector<std::string> placements)
    : mode_(mode), placements_(std::move(placements)) {}

void LocalVideoAds::Initialize(std::string_view gameId) {
  // Recorded before the id is checked, so the event log shows rejected ids too.
  RecordAdsCall("initialize", {{"gameId", gameId}});
  if (!IsGameId(gameId)) {
    ReportError("video ads: the game id \"" + std::string(gameId) + "\" is not 7 decimal digits");
    return;
  }
  initialized_ = true;
  // Each initialisation announces the ready placements again, so listeners of a newly loaded
  // scene hear them too.
  if (mode_ == Mode::Windowed)
    for (const std::string& placement : placements_) MakeReady(placement);
}

bool LocalVideoAds::IsReady(std::string_view placement) const { return ready_.contains(placement); }

void LocalVideoAds::Show(std::string_view placement) {
  const std::string name(placement);
  RecordAdsCall("show", {{"placement", name}});
  // Asked before any state changes, so a refused Show leaves a video already on screen running.
  // Listeners then hear the error first and the Failed ending second, with no OnAdStarted before
  // them.
  if (const std::optional<std::string> why = WhyNotShown(name)) {
    ReportError("video ads: cannot show " + name + ": " + *why);
    Due([name](VideoAdsListener& l) { l.OnAdFinished(name, ShowResult::Failed); });
    return;
  }
  onScreen_ = name;
  onScreenSeconds_ = 0.0f;
  if (mode_ == Mode::Windowed) {
    Log::Info("video ads: the stand-in's video of " + name + " is on screen");
    overlay_.Show(name, [this](ShowResult result) {
      // The overlay's buttons live until the end of the frame in which it is hidden, so a press
      // can arrive after the video has ended; without this test EndVideo would throw.
      if (!onScreen_) return;
      // Copied because EndVideo empties onScreen_ and MakeReady still needs the name.
      const std::string shown = *onScreen_;
      EndVideo(result);
      MakeReady(shown);  // the network has the placement's next video ready at once
    });
  }
  Due([name](VideoAdsListener& l) { l.OnAdStarted(name); });
}

// Headless, a video goes on screen whether or not its placement was made ready: the protocol
// decides how it ends.
std::optional<std::string> LocalVideoAds::WhyNotShown(const std::string& placement) const {
  // The order matters: a second video is refused in both modes, while the tests for initialisation
  // and readiness apply only in a window.
  if (onScreen_) return "the video of " + *onScreen_ + " is still on screen";
  if (mode_ == Mode::Scripted) return std::nullopt;
  if (!initialized_) return "the service is not initialised";
  if (!IsReady(placement)) return "the placement is not ready";
  return std::nullopt;
}

void LocalVideoAds::AddListener(VideoAdsListener& listener, const LifeToken& lifetime) {
  const bool known = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listening& entry) {
    // The address alone is not enough: entries of dead listeners stay until the next Pump, and a
    // new listener may be allocated at the same address. It must not be taken for the old one.
    return entry.listener == &listener && !entry.lifetime.expired();
  });
  if (!known) listeners_.push_back({&listener, lifetime.Watch()});
}

void LocalVideoAds::MakeReady(std::string_view placement) {
  const std::string name(placement);
  ready_.insert(name);
  Due([name](VideoAdsListener& l) { l.OnAdReady(name); });
}

void LocalVideoAds::EndVideo(ShowResult result) {
  if (!onScreen_) throw std::logic_error("ads: no video is on screen (the game has not shown one)");
  const std::string name = *onScreen_;
  onScreen_.reset();
  overlay_.Hide();
  Due([name, result](VideoAdsListener& l) { l.OnAdFinished(name, result); });
}

void LocalVideoAds::ReportError(std::string_view message) {
  // The closure owns a copy of the text, since the view may no longer be valid when Pump runs it.
  Due([text = std::string(message)](VideoAdsListener& l) { l.OnAdError(text); });
}

void LocalVideoAds::Advance(float realSeconds) {
  if (mode_ != Mode::Windowed || !onScreen_) return;
  onScreenSeconds_ += realSeconds;
  // At 0.5 of 2 seconds this passes 0.25. The last step can pass more than 1, which the image
  // clamps when drawn.
  overlay_.SetProgress(onScreenSeconds_ / kWindowVideoSeconds);
  if (onScreenSeconds_ < kWindowVideoSeconds) return;
  const std::string name = *onScreen_;
  EndVideo(ShowResult::Finished);
  MakeReady(name);  // the network has the placement's next video ready at once
}

void LocalVideoAds::Pump() {
  std::erase_if(listeners_, [](const Listening& entry) { return entry.lifetime.expired(); });
  std::vector<Callback> now;
  // Swapping empties due_ before any callback runs, so a listener that calls Show or Initialize
  // queues into a fresh list and does not disturb the loop below.
  now.swap(due_);
  // A copy: a callback may add listeners, which hear only what happens after.
  const std::vector<Listening> listening = listeners_;
  for (const Callback& callback : now) {
    for (const Listening& entry : listening) {
      // Tested again for each callback, because an earlier one may have destroyed this listener
      // and left the copied pointer dangling.
      if (entry.lifetime.expired()) continue;
      try {
        callback(*entry.listener);
      } catch (const std::exception& e) {
        Log::Error(std::string("video ads: a listener failed: ") + e.what());
      }
    }
  }
}

void LocalVideoAds::Reset(Mode mode, std::vector<std::string> placements) {
  mode_ = mode;
  placements_ = std::move(placements);
  initialized_ = false;
  ready_.clear();
  onScreen_.reset();
  onScreenSeconds_ = 0.0f;
  overlay_ = VideoOverlay{};
  listeners_.clear();
  due_.clear();
}

}  // namespace pd::services
