// The installed video ad service, what the game meets while none is, and the result names.
#include "platform/VideoAds.h"

#include <string>

#include "services/common/Installed.h"

namespace pd {
namespace {

// No video ad service: calls are dropped with a warning, and no placement is ever ready.
class MissingVideoAds final : public VideoAds {
 public:
  void Initialize(std::string_view) override { Drop("Initialize"); }
  bool IsReady(std::string_view) const override { return false; }
  void Show(std::string_view placement) override { Drop("Show(" + std::string(placement) + ")"); }
  void AddListener(VideoAdsListener&, const LifeToken&) override { Drop("AddListener"); }
  std::string_view NetworkName() const override { return "none"; }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("video ads", call, "video ad service"); }
};

}  // namespace

VideoAds& VideoAds::Installed() {
  static MissingVideoAds missing;
  return services::Installed<VideoAds>::Or(missing);
}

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

}  // namespace pd
