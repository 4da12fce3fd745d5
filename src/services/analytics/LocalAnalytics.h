#pragma once
// The analytics stand-in: every event becomes one JSON line in analytics.jsonl in the data
// folder and an {"kind":"analytics",...} record in the automation event log. The session
// count lives in the stand-in's own analytics-session.json, not in the game's preferences.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Analytics.h"

namespace pd::services {

/// Seconds of real time since some fixed moment (any origin).
using RealSecondsSource = double (*)();

namespace LocalAnalytics {

/// Starts a session (each application start, and each `restart`): counts it in the folder's
/// analytics-session.json and appends later events to analytics.jsonl there. An empty
/// folder counts in memory and writes no files.
void StartSession(const std::filesystem::path& dataFolder);
/// The real-time source ElapsedSessionTime measures with (nullptr: the steady clock), and the
/// session time restarts from 0; the engine may hand it its own real time so headless runs repeat.
void SetRealTimeSource(RealSecondsSource source);
/// Records one event: params is a JSON object; standard marks the service's standard events.
void Send(std::string_view name, const nlohmann::json& params, bool standard);
/// The parameters as a JSON object, in name order.
nlohmann::json ParamsToJson(const Analytics::Params& params);
/// Sessions counted so far on this device, this one included (0 before the first start).
std::int64_t SessionCount();
/// Milliseconds of real time since the session started.
std::int64_t ElapsedMilliseconds();

}  // namespace LocalAnalytics

/// The stand-in behind pd::Analytics: each call one Send. Standard events carry their
/// arguments as params: levels {"levelName", "eventData": {...}}, ads {"rewarded", "network",
/// "placement"}, tutorials {"index"}.
class LocalAnalyticsService final : public Analytics {
 public:
  void CustomEvent(std::string_view name, const Analytics::Params& params) override;
  void LevelStart(std::string_view levelName, const Analytics::Params& params) override;
  void LevelComplete(std::string_view levelName, const Analytics::Params& params) override;
  void LevelFailed(std::string_view levelName, const Analytics::Params& params) override;
  void LevelQuit(std::string_view levelName, const Analytics::Params& params) override;
  void AdStart(bool rewarded, std::string_view network, std::string_view placement) override;
  void TutorialStep(int index) override;
  std::int64_t SessionCount() const override { return LocalAnalytics::SessionCount(); }
  std::int64_t ElapsedSessionTime() const override { return LocalAnalytics::ElapsedMilliseconds(); }
};

}  // namespace pd::services
