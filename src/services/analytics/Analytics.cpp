// pd::Analytics over the local stand-in. Standard events carry their arguments as params:
// levels {"levelName", "eventData": {...}}, ads {"rewarded", "network", "placement"},
// tutorials {"index"}.
#include "platform/Analytics.h"

#include "services/analytics/LocalAnalytics.h"

namespace pd::Analytics {
namespace {

using services::LocalAnalytics::ParamsToJson;
using services::LocalAnalytics::Send;

// The caller's params go into their own nested object, so a param that is itself called levelName
// cannot overwrite the level's name. With no params, eventData is still present as an empty
// object.
void SendLevelEvent(const char* name, std::string_view levelName, const Params& params) {
  Send(name, {{"levelName", levelName}, {"eventData", ParamsToJson(params)}}, true);
}

}  // namespace

// An explicit empty object is passed because a default-constructed json value is null, and params
// would then be written as null instead of {}.
void CustomEvent(std::string_view name) { Send(name, nlohmann::json::object(), false); }

void CustomEvent(std::string_view name, const Params& params) { Send(name, ParamsToJson(params), false); }

void LevelStart(std::string_view levelName, const Params& params) { SendLevelEvent("levelStart", levelName, params); }

void LevelComplete(std::string_view levelName, const Params& params) {
  SendLevelEvent("levelComplete", levelName, params);
}

void LevelFailed(std::string_view levelName, const Params& params) { SendLevelEvent("levelFailed", levelName, params); }

void LevelQuit(std::string_view levelName, const Params& params) { SendLevelEvent("levelQuit", levelName, params); }

void AdStart(bool rewarded, std::string_view network, std::string_view placement) {
  Send("adStart", {{"rewarded", rewarded}, {"network", network}, {"placement", placement}}, true);
}

// Both brace levels matter: {{"index", 3}} builds the object {"index": 3}, while a single level
// would build the array ["index", 3].
void TutorialStep(int index) { Send("tutorialStep", {{"index", index}}, true); }

std::int64_t SessionCount() { return services::LocalAnalytics::SessionCount(); }

std::int64_t ElapsedSessionTime() { return services::LocalAnalytics::ElapsedMilliseconds(); }

}  // namespace pd::Analytics
