// The installed analytics service, and what the game meets while none is.
#include "platform/Analytics.h"

#include <string>

#include "services/common/Installed.h"

namespace pd {
namespace {

// No analytics service: events are dropped with a warning naming them, and the counts are 0.
class MissingAnalytics final : public Analytics {
 public:
  void CustomEvent(std::string_view name, const Params&) override { Drop("CustomEvent(" + std::string(name) + ")"); }
  void LevelStart(std::string_view, const Params&) override { Drop("LevelStart"); }
  void LevelComplete(std::string_view, const Params&) override { Drop("LevelComplete"); }
  void LevelFailed(std::string_view, const Params&) override { Drop("LevelFailed"); }
  void LevelQuit(std::string_view, const Params&) override { Drop("LevelQuit"); }
  void AdStart(bool, std::string_view, std::string_view) override { Drop("AdStart"); }
  void TutorialStep(int) override { Drop("TutorialStep"); }
  std::int64_t SessionCount() const override { return 0; }
  std::int64_t ElapsedSessionTime() const override { return 0; }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("analytics", call, "analytics service"); }
};

}  // namespace

Analytics& Analytics::Installed() {
  static MissingAnalytics missing;
  return services::Installed<Analytics>::Or(missing);
}

}  // namespace pd
