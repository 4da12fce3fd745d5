// Messages shown to the player, recorded as {"kind":"message","text":…}.
#include "platform/Notices.h"

#include <string>

#include "engine/events/EventLog.h"

namespace pd::Notices {

void Shown(std::string_view text) { engine::EventLog::Record({{"kind", "message"}, {"text", std::string(text)}}); }

}  // namespace pd::Notices
