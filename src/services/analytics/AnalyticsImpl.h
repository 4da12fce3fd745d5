#pragma once
// What pd::Analytics forwards to: the local stand-in here, the analytics SDK on a phone.
#include <cstdint>
#include <string_view>

#include "platform/Analytics.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One analytics service behind pd::Analytics (the same operations, the same contract).
class AnalyticsImpl {
 public:
  virtual ~AnalyticsImpl() = default;
  virtual void CustomEvent(std::string_view name, const Analytics::Params& params) = 0;
  virtual void LevelStart(std::string_view levelName, const Analytics::Params& params) = 0;
  virtual void LevelComplete(std::string_view levelName, const Analytics::Params& params) = 0;
  virtual void LevelFailed(std::string_view levelName, const Analytics::Params& params) = 0;
  virtual void LevelQuit(std::string_view levelName, const Analytics::Params& params) = 0;
  virtual void AdStart(bool rewarded, std::string_view network, std::string_view placement) = 0;
  virtual void TutorialStep(int index) = 0;
  virtual std::int64_t SessionCount() const = 0;
  virtual std::int64_t ElapsedSessionTime() const = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "analytics";
  static constexpr const char* kWhat = "analytics service";
};

/// Makes service the one pd::Analytics forwards to (see services/common/Installed.h).
inline void InstallAnalytics(AnalyticsImpl* service) { Installed<AnalyticsImpl>::Install(service); }

}  // namespace pd::services
