#pragma once
// The video ad service's local stand-in. Every call it gets is recorded in the event log as
// {"kind":"service","service":"ads","call":…}. Headless it waits for the protocol's
// `service ads …`: placements become ready, the video on screen ends, errors happen when told.
// In a window it is honest by itself: initialising makes the configured placements ready, and
// a shown video stays on screen for kWindowVideoSeconds of real time, then finishes.
// Listeners hear everything at the next Pump, never inside a call.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VideoAds.h"
#include "services/ads/VideoOverlay.h"

namespace pd::services {

class LocalVideoAds final : public VideoAds {
 public:
  enum class Mode {
    Scripted,  ///< headless: readiness, endings and errors come from the protocol
    Windowed,  ///< in a window: the stand-in plays its videos itself
  };
  /// How long a video stays on screen in a window, in real seconds.
  static constexpr float kWindowVideoSeconds = 2.0f;

  /// placements: those a window's stand-in makes ready when initialised (unused headless).
  explicit LocalVideoAds(Mode mode = Mode::Scripted, std::vector<std::string> placements = {});

  // The service's operations: contract in platform/VideoAds.h; Initialize and Show are recorded.
  void Initialize(std::string_view gameId) override;
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement) override;
  void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) override;
  std::string_view NetworkName() const override { return "local"; }

  /// The placement can be shown from now on (`service ads ready`); listeners hear it.
  void MakeReady(std::string_view placement);
  /// The video on screen ends with result (`service ads finish|skip|fail`). Throws
  /// std::logic_error when no video is on screen.
  void EndVideo(ShowResult result);
  /// The service reports a problem in its own words (`service ads error`).
  void ReportError(std::string_view message);
  /// The placement whose video is on screen, if any.
  const std::optional<std::string>& OnScreen() const { return onScreen_; }

  /// Once a frame with its real seconds: in a window, the video on screen finishes by itself.
  void Advance(float realSeconds);
  /// Once a frame: tells every listener alive what happened before this call, oldest first;
  /// what happens while it runs waits for the next Pump. A listener that throws is logged.
  void Pump();
  /// A fresh start: nothing ready, nothing on screen, no listeners, nothing due.
  void Reset(Mode mode, std::vector<std::string> placements = {});

 private:
  struct Listening {
    VideoAdsListener* listener = nullptr;
    std::weak_ptr<char> lifetime;
  };
  using Callback = std::function<void(VideoAdsListener&)>;

  void Due(Callback callback) { due_.push_back(std::move(callback)); }
  std::optional<std::string> WhyNotShown(const std::string& placement) const;

  Mode mode_ = Mode::Scripted;
  std::vector<std::string> placements_;
  bool initialized_ = false;
  std::set<std::string, std::less<>> ready_;
  std::optional<std::string> onScreen_;
  float onScreenSeconds_ = 0.0f;
  VideoOverlay overlay_;  // the windowed video on screen  // real seconds the video has been on screen
  std::vector<Listening> listeners_;
  std::vector<Callback> due_;
};

}  // namespace pd::services
