#pragma once
// The one service of a kind that a pd:: service's calls forward to: installed at start (the
// local stand-in here, the SDK on a phone) or none, when a call is dropped with a warning and
// a query answers as if nothing were there. Impl names itself for the warning: kService (the
// warning's prefix, "video ads") and kWhat (what is missing, "video ad service").
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace pd::services {

template <class Impl>
class Installed {
 public:
  /// Makes service the one calls forward to; it must outlive its installation. nullptr
  /// uninstalls.
  static void Install(Impl* service) { service_ = service; }
  /// The installed service, or nullptr (for queries, which answer without a warning).
  static Impl* Get() { return service_; }
  /// The installed service, or nullptr with a warning that names the dropped call.
  static Impl* For(std::string_view call) {
    if (!service_)
      Log::Warning(std::string(Impl::kService) + ": " + std::string(call) + " dropped: no " + Impl::kWhat +
                   " is installed");
    return service_;
  }

 private:
  static inline Impl* service_ = nullptr;
};

}  // namespace pd::services
