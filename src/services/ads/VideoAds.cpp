// pd::VideoAds over the installed service, and the result names.
#include <string>

#include "platform/Log.h"
#include "services/ads/VideoAdsImpl.h"

namespace pd {
namespace {

// Returns a reference to the pointer so that InstallVideoAds can assign through it. The pointer is
// not owned and starts as nullptr, and the local static is ready whenever the first call comes.
services::VideoAdsImpl*& InstalledVideoAds() {
  static services::VideoAdsImpl* installed = nullptr;
  return installed;
}

// The installed service, or nullptr with a warning naming the call that is dropped.
services::VideoAdsImpl* VideoAdsFor(std::string_view call) {
  services::VideoAdsImpl* service = InstalledVideoAds();
  if (!service) Log::Warning("video ads: " + std::string(call) + " dropped: no video ad service is installed");
  return service;
}

}  // namespace

std::string_view ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "failed";
}

namespace services {
void InstallVideoAds(VideoAdsImpl* service) { InstalledVideoAds() = service; }
}  // namespace services

namespace VideoAds {

void Initialize(std::string_view gameId) {
  if (auto* service = VideoAdsFor("Initialize")) service->Initialize(gameId);
}

// Reads the pointer directly instead of through VideoAdsFor, so polling with nothing installed
// answers false without a warning each time.
bool IsReady(std::string_view placement) { return InstalledVideoAds() && InstalledVideoAds()->IsReady(placement); }

void Show(std::string_view placement) {
  // The placement becomes part of the call's name so the warning tells which video was dropped.
  // Listeners hear nothing of a dropped Show, not even a Failed ending.
  if (auto* service = VideoAdsFor("Show(" + std::string(placement) + ")")) service->Show(placement);
}

void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) {
  if (auto* service = VideoAdsFor("AddListener")) service->AddListener(listener, lifetime);
}

std::string_view NetworkName() { return InstalledVideoAds() ? InstalledVideoAds()->NetworkName() : std::string_view("none"); }

}  // namespace VideoAds
}  // namespace pd
