#pragma once
// What pd::VideoAds forwards to: the local stand-in here, a real ad network on a phone.
// Start-up installs one; the platform header's contract binds every implementation.
#include <string_view>

#include "platform/VideoAds.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One video ad service behind pd::VideoAds (the same operations, the same contract).
class VideoAdsImpl {
 public:
  virtual ~VideoAdsImpl() = default;
  /// pd::VideoAds::Initialize: a bad id comes back as an error callback.
  virtual void Initialize(std::string_view gameId) = 0;
  /// pd::VideoAds::IsReady: answered at once.
  virtual bool IsReady(std::string_view placement) const = 0;
  /// pd::VideoAds::Show: started and finished reach the listeners later, from the main thread.
  virtual void Show(std::string_view placement) = 0;
  /// pd::VideoAds::AddListener: heard until the owner of lifetime is destroyed.
  virtual void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) = 0;
  /// pd::VideoAds::NetworkName.
  virtual std::string_view NetworkName() const = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "video ads";
  static constexpr const char* kWhat = "video ad service";
};

/// Makes service the one pd::VideoAds forwards to (see services/common/Installed.h).
inline void InstallVideoAds(VideoAdsImpl* service) { Installed<VideoAdsImpl>::Install(service); }

}  // namespace pd::services
