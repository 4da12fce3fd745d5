#pragma once
// The video ad service: rewarded and interstitial videos, addressed by placement ids. Calls
// return at once and may be made at any time on the main thread; what happens comes back to
// every listener, for every placement of the game whoever showed it, later (never inside the
// call), on the main thread at the start of a frame. Failures come back as callbacks.
#include <string_view>

#include "platform/Ref.h"

namespace pd {

/// How a shown video ended.
enum class ShowResult {
  Failed,    ///< the video could not be shown or broke off: no reward
  Skipped,   ///< the player closed it early: no reward
  Finished,  ///< watched to the end: the reward is due
};

/// The result's name: "failed", "skipped" or "finished".
std::string_view ShowResultName(ShowResult result);

/// Hears the video ad service. Each callback does nothing unless overridden.
class VideoAdsListener {
 public:
  virtual ~VideoAdsListener() = default;
  /// The placement can be shown now.
  virtual void OnAdReady([[maybe_unused]] std::string_view placement) {}
  /// The service reports a problem (a bad game id, a network failure ...), in its own words.
  virtual void OnAdError([[maybe_unused]] std::string_view message) {}
  /// A video of the placement is now on screen.
  virtual void OnAdStarted([[maybe_unused]] std::string_view placement) {}
  /// The video of the placement has gone from the screen, with how it ended.
  virtual void OnAdFinished([[maybe_unused]] std::string_view placement, [[maybe_unused]] ShowResult result) {}
};

/// The video ad service. The game reaches the installed one through VideoAds::Installed().
class VideoAds {
 public:
  /// The service start-up installed (the local stand-in here, an ad network on a phone). While
  /// none is, every call is dropped with a warning and IsReady answers false.
  static VideoAds& Installed();

  virtual ~VideoAds() = default;
  /// Starts the service with the game's id at the service (7 decimal digits); again is harmless.
  /// A bad id comes back as an error callback.
  virtual void Initialize(std::string_view gameId) = 0;
  /// True when a video of the placement can be shown now; answered at once.
  virtual bool IsReady(std::string_view placement) const = 0;
  /// Shows a video of the placement; started and finished come later (finished with Failed when it cannot).
  virtual void Show(std::string_view placement) = 0;
  /// Adds a listener until the owner of lifetime (e.g. the listening behaviour's Life()) is
  /// destroyed; it then stops hearing anything. Adding the same listener twice adds it once.
  virtual void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) = 0;
  /// The ad network's name, for the analytics ad-start event ("none" while none is installed).
  virtual std::string_view NetworkName() const = 0;
};

}  // namespace pd
