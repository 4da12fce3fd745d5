#pragma once
// What the event log recorded, drained once and read by kind.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test_support {

class RecordedEvents {
 public:
  /// Everything recorded since the last drain (the log is empty after).
  static RecordedEvents Drain();

  /// The events of one kind ("sound", "log", "analytics", "service", "url", "scene"), in order.
  std::vector<nlohmann::json> OfKind(const std::string& kind) const;
  /// One text field of each event of a kind, in order: Texts("sound", "clip").
  std::vector<std::string> Texts(const std::string& kind, const std::string& field) const;

 private:
  nlohmann::json events_ = nlohmann::json::array();
};

/// The sound fields played since the last drain, in order (drains the whole log).
std::vector<std::string> DrainSounds();
/// The log lines written since the last drain, in order (drains the whole log).
std::vector<std::string> DrainLogLines();

}  // namespace test_support
