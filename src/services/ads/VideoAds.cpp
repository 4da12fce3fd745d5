// pd::VideoAds over the installed service, and the result names.
#include <string>

#include "platform/Log.h"
#include "services/ads/VideoAdsImpl.h"

namespace pd {
namespace {

services::VideoAdsImpl*& Installed() {
  static services::VideoAdsImpl* installed = nullptr;
  return installed;
}

// The installed service, or nullptr with a warning naming the call that is dropped.
services::VideoAdsImpl* ServiceFor(std::string_view call) {
  services::VideoAdsImpl* service = Installed();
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
  return "failed";
}

namespace services {
void InstallVideoAds(VideoAdsImpl* service) { Installed() = service; }
}  // namespace services

namespace VideoAds {

void Initialize(std::string_view gameId) {
  if (auto* service = ServiceFor("Initialize")) service->Initialize(gameId);
}

bool IsReady(std::string_view placement) { return Installed() && Installed()->IsReady(placement); }

void Show(std::string_view placement) {
  if (auto* service = ServiceFor("Show(" + std::string(placement) + ")")) service->Show(placement);
}

void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) {
  if (auto* service = ServiceFor("AddListener")) service->AddListener(listener, lifetime);
}

std::string_view NetworkName() { return Installed() ? Installed()->NetworkName() : std::string_view("none"); }

}  // namespace VideoAds
}  // namespace pd
