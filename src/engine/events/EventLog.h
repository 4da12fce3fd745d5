#pragma once
// The run-wide record of what the game did (logs, analytics, sounds, service calls, urls),
// read and cleared by the automation protocol's `events`. Off by default, so a windowed run
// keeps nothing.
#include <nlohmann/json.hpp>

namespace pd::engine::EventLog {

/// Appends one event (a JSON object with a "kind") when recording is on; otherwise drops it.
void Record(nlohmann::json event);
/// Everything recorded since the last drain, oldest first, as a JSON array; then clears.
nlohmann::json Drain();
/// Turns recording on or off (the headless protocol turns it on). Turning off clears.
void SetEnabled(bool enabled);
/// True while recording.
bool IsEnabled();

}  // namespace pd::engine::EventLog
