/*
 * Writes each analytics event to a JSON-lines file and to the engine's event log, and keeps a
 * session count that survives restarts. The service methods turn their arguments into a JSON
 * object and pass it to Send, which stamps the file line with the session number and elapsed time.
 * All of it shares one process-wide Session. StartSession opens the file, so events sent before
 * it, or with an empty data folder, reach the event log alone.
 */
#include "services/analytics/LocalAnalytics.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::services::LocalAnalytics {
namespace {

constexpr const char* kEventsFileName = "analytics.jsonl";
constexpr const char* kSessionFileName = "analytics-session.json";

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// State shared by the free functions below; the service object itself holds none.
struct Session {
  RealSecondsSource realTime = &SteadySeconds;
  std::optional<double> startedAt;  // real seconds; empty until the first start or event
  std::int64_t count = 0;
  std::ofstream events;
  std::filesystem::path eventsFile;
};

// Built on first use, so an event or a time source that arrives before StartSession still finds
// valid defaults.
Session& Current() {
  static Session session;
  return session;
}

// Text that is not valid UTF-8 is written with replacement characters rather than failing.
std::string Line(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::int64_t ReadSessionCount(const std::filesystem::path& file) {
  std::ifstream in(file);
  // No file is the normal first run, so it counts from 0 without a warning.
  if (!in) return 0;
  // With exceptions off, broken JSON gives a discarded value, which fails the is_object test and
  // ends in the warning below.
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  if (stored.is_object() && stored.contains("sessionCount") && stored["sessionCount"].is_number_integer()) {
    return stored["sessionCount"].get<std::int64_t>();
  }
  Log::Warning("analytics: " + file.string() + " does not hold {\"sessionCount\": N}; counting sessions from 0");
  return 0;
}

// Written to a side file and renamed over the old one, so a kill never leaves half a file.
void WriteSessionCount(const std::filesystem::path& file, std::int64_t count) {
  std::filesystem::path side = file;
  side += ".new";
  {
    std::ofstream out(side, std::ios::trunc);
    out << Line({{"sessionCount", count}}) << '\n';
    // A failed write shows up at the flush; returning here skips the rename, so the previous count
    // stays in place.
    if (!out.flush()) {
      Log::Warning("analytics: could not write " + side.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(side, file, ec);
  if (ec) Log::Warning("analytics: could not replace " + file.string() + ": " + ec.message());
}

nlohmann::json ValueToJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        // Decided at compile time, since isfinite is meant for the double alternative alone; the
        // other types pass straight through.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
          if (!std::isfinite(v)) return nullptr;  // JSON has no NaN or infinity
        }
        return v;
      },
      value.Get());
}

}  // namespace

void StartSession(const std::filesystem::path& dataFolder) {
  Session& s = Current();
  // Closing a stream that was not open only sets its fail bit, which a successful open clears
  // again.
  s.events.close();
  s.eventsFile.clear();
  s.startedAt = s.realTime();
  if (dataFolder.empty()) {
    ++s.count;
    return;
  }
  const std::filesystem::path sessionFile = dataFolder / kSessionFileName;
  // A stored 4 makes this session 5. The new count is written at once, before any event, so a run
  // that is killed early still counts.
  s.count = ReadSessionCount(sessionFile) + 1;
  WriteSessionCount(sessionFile, s.count);
  s.eventsFile = dataFolder / kEventsFileName;
  s.events.open(s.eventsFile, std::ios::app);
  if (!s.events) Log::Warning("analytics: could not open " + s.eventsFile.string() + " for appending");
}

void SetRealTimeSource(RealSecondsSource source) {
  Session& s = Current();
  // The start is taken again from the new source, because the two clocks may have different
  // origins and their difference would mean nothing.
  s.realTime = source ? source : &SteadySeconds;
  s.startedAt = s.realTime();
}

void Send(std::string_view name, const nlohmann::json& params, bool standard) {
  Session& s = Current();
  if (s.events.is_open()) {
    const nlohmann::json line = {{"session", s.count},
                                 {"timeMs", ElapsedMilliseconds()},
                                 {"name", name},
                                 {"standard", standard},
                                 {"params", params}};
    // Flushed per event, so lines already sent don't wait in the stream's buffer if the process is
    // killed.
    s.events << Line(line) << '\n' << std::flush;
  }
  engine::EventLog::Record({{"kind", "analytics"}, {"name", name}, {"params", params}, {"standard", standard}});
}

nlohmann::json ParamsToJson(const Analytics::Params& params) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : params) out[key] = ValueToJson(value);
  return out;
}

std::int64_t SessionCount() { return Current().count; }

std::int64_t ElapsedMilliseconds() {
  Session& s = Current();
  const double now = s.realTime();
  // If no session has started, the first call sets the start itself and returns 0.
  if (!s.startedAt) s.startedAt = now;
  // Rounds down to whole milliseconds: a start at 10.0 and now at 12.3456 give 2345.
  return static_cast<std::int64_t>(std::floor((now - *s.startedAt) * 1000.0));
}

}  // namespace pd::services::LocalAnalytics

namespace pd::services {
namespace {
// The caller's parameters are nested under eventData, so a parameter that is itself called
// levelName can't overwrite the level's name.
void SendLevelEvent(const char* name, std::string_view levelName, const Analytics::Params& params) {
  LocalAnalytics::Send(name, {{"levelName", levelName}, {"eventData", LocalAnalytics::ParamsToJson(params)}}, true);
}
}  // namespace

void LocalAnalyticsService::CustomEvent(std::string_view name, const Analytics::Params& params) {
  // Custom parameters stay at the top level of params, and the false marks the event as not
  // standard.
  LocalAnalytics::Send(name, LocalAnalytics::ParamsToJson(params), false);
}
void LocalAnalyticsService::LevelStart(std::string_view levelName, const Analytics::Params& params) {
  SendLevelEvent("levelStart", levelName, params);
}
void LocalAnalyticsService::LevelComplete(std::string_view levelName, const Analytics::Params& params) {
  SendLevelEvent("levelComplete", levelName, params);
}
void LocalAnalyticsService::LevelFailed(std::string_view levelName, const Analytics::Params& params) {
  SendLevelEvent("levelFailed", levelName, params);
}
void LocalAnalyticsService::LevelQuit(std::string_view levelName, const Analytics::Params& params) {
  SendLevelEvent("levelQuit", levelName, params);
}
void LocalAnalyticsService::AdStart(bool rewarded, std::string_view network, std::string_view placement) {
  LocalAnalytics::Send("adStart", {{"rewarded", rewarded}, {"network", network}, {"placement", placement}}, true);
}
void LocalAnalyticsService::TutorialStep(int index) { LocalAnalytics::Send("tutorialStep", {{"index", index}}, true); }

}  // namespace pd::services
