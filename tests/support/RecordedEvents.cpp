/*
 * Takes the log's events out once into an object that can then be queried by kind repeatedly.
 */
#include "support/RecordedEvents.h"

#include "engine/events/EventLog.h"

namespace test_support {

RecordedEvents RecordedEvents::Drain() {
  RecordedEvents recorded;
  recorded.events_ = pd::engine::EventLog::Drain();
  return recorded;
}

std::vector<nlohmann::json> RecordedEvents::OfKind(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& event : events_)
    if (event.value("kind", "") == kind) out.push_back(event);
  return out;
}

// An event without the field gives an empty string, so the result keeps one entry per event.
std::vector<std::string> RecordedEvents::Texts(const std::string& kind, const std::string& field) const {
  std::vector<std::string> out;
  for (const nlohmann::json& event : OfKind(kind)) out.push_back(event.value(field, ""));
  return out;
}

// Events of other kinds are lost here, so a following DrainLogLines finds none from before.
std::vector<std::string> DrainSounds() { return RecordedEvents::Drain().Texts("sound", "clip"); }

std::vector<std::string> DrainLogLines() { return RecordedEvents::Drain().Texts("log", "text"); }

}  // namespace test_support
