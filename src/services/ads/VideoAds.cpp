// pd::VideoAds over the installed service, and the result names.
#include <string>

#include "services/ads/VideoAdsImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using VideoAdsSlot = services::Installed<services::VideoAdsImpl>;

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

namespace VideoAds {

void Initialize(std::string_view gameId) {
  if (auto* service = VideoAdsSlot::For("Initialize")) service->Initialize(gameId);
}

bool IsReady(std::string_view placement) { return VideoAdsSlot::Get() && VideoAdsSlot::Get()->IsReady(placement); }

void Show(std::string_view placement) {
  if (auto* service = VideoAdsSlot::For("Show(" + std::string(placement) + ")")) service->Show(placement);
}

void AddListener(VideoAdsListener& listener, const LifeToken& lifetime) {
  if (auto* service = VideoAdsSlot::For("AddListener")) service->AddListener(listener, lifetime);
}

std::string_view NetworkName() {
  return VideoAdsSlot::Get() ? VideoAdsSlot::Get()->NetworkName() : std::string_view("none");
}

}  // namespace VideoAds
}  // namespace pd
