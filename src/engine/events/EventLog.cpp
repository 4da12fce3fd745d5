#include "engine/events/EventLog.h"

#include <mutex>
#include <utility>

namespace pd::engine::EventLog {
namespace {

// The log may be written from an audio or service thread, so the list is guarded.
struct Recorder {
  std::mutex mutex;
  bool enabled = false;
  nlohmann::json events = nlohmann::json::array();
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

}  // namespace

void Record(nlohmann::json event) {
  Recorder& r = TheRecorder();
  const std::lock_guard lock(r.mutex);
  if (r.enabled) r.events.push_back(std::move(event));
}

nlohmann::json Drain() {
  Recorder& r = TheRecorder();
  const std::lock_guard lock(r.mutex);
  return std::exchange(r.events, nlohmann::json::array());
}

void SetEnabled(bool enabled) {
  Recorder& r = TheRecorder();
  const std::lock_guard lock(r.mutex);
  r.enabled = enabled;
  if (!enabled) r.events = nlohmann::json::array();
}

bool IsEnabled() {
  Recorder& r = TheRecorder();
  const std::lock_guard lock(r.mutex);
  return r.enabled;
}

}  // namespace pd::engine::EventLog
