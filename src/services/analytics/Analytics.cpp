// pd::Analytics over the installed analytics service.
#include "platform/Analytics.h"

#include <string>

#include "services/analytics/AnalyticsImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using AnalyticsSlot = services::Installed<services::AnalyticsImpl>;

namespace Analytics {

void CustomEvent(std::string_view name) { CustomEvent(name, Params{}); }

void CustomEvent(std::string_view name, const Params& params) {
  if (auto* service = AnalyticsSlot::For("CustomEvent(" + std::string(name) + ")")) service->CustomEvent(name, params);
}

void LevelStart(std::string_view levelName, const Params& params) {
  if (auto* service = AnalyticsSlot::For("LevelStart")) service->LevelStart(levelName, params);
}

void LevelComplete(std::string_view levelName, const Params& params) {
  if (auto* service = AnalyticsSlot::For("LevelComplete")) service->LevelComplete(levelName, params);
}

void LevelFailed(std::string_view levelName, const Params& params) {
  if (auto* service = AnalyticsSlot::For("LevelFailed")) service->LevelFailed(levelName, params);
}

void LevelQuit(std::string_view levelName, const Params& params) {
  if (auto* service = AnalyticsSlot::For("LevelQuit")) service->LevelQuit(levelName, params);
}

void AdStart(bool rewarded, std::string_view network, std::string_view placement) {
  if (auto* service = AnalyticsSlot::For("AdStart")) service->AdStart(rewarded, network, placement);
}

void TutorialStep(int index) {
  if (auto* service = AnalyticsSlot::For("TutorialStep")) service->TutorialStep(index);
}

std::int64_t SessionCount() { return AnalyticsSlot::Get() ? AnalyticsSlot::Get()->SessionCount() : 0; }

std::int64_t ElapsedSessionTime() { return AnalyticsSlot::Get() ? AnalyticsSlot::Get()->ElapsedSessionTime() : 0; }

}  // namespace Analytics
}  // namespace pd
