#pragma once
// The one service of a kind that Service::Installed() hands the game: the one start-up
// installed (the local stand-in here, the SDK on a phone), or, while none is, the service's
// missing stand-in, which drops each call with a warning and answers each query as if nothing
// were there, so a game run without a service logs what it lost instead of crashing.
#include <string_view>

namespace pd::services {

template <class Service>
class Installed {
 public:
  /// Makes service the one the game reaches; it must outlive its installation. nullptr
  /// uninstalls.
  static void Install(Service* service) { service_ = service; }
  /// The installed service, or missing when there is none.
  static Service& Or(Service& missing) { return service_ ? *service_ : missing; }

 private:
  static inline Service* service_ = nullptr;
};

/// Makes service the one Service::Installed() returns, e.g. Install<VideoAds>(&localAds).
template <class Service>
void Install(Service* service) {
  Installed<Service>::Install(service);
}

/// The warning of a call that found no service installed, e.g. "video ads: Show(GetGems)
/// dropped: no video ad service is installed".
void WarnDropped(std::string_view service, std::string_view call, std::string_view missing);

}  // namespace pd::services
