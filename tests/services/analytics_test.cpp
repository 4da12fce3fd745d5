// The analytics stand-in: event lines in analytics.jsonl, records in the event log, the
// session count in its own file, the session time.
#include "platform/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/events/EventLog.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/common/Installed.h"
#include "support/RunState.h"

namespace pd::services {
namespace {

namespace fs = std::filesystem;
using engine::EventLog::Drain;
using nlohmann::json;

// This stands in for the real-time clock. SetRealTimeSource is given the address of a function
// that captures nothing, so the value lives outside the fixture and carries over between tests
// until SetUp sets it again. It counts seconds, while the service reports milliseconds.
double fakeSeconds = 0.0;
double FakeRealTime() { return fakeSeconds; }

// A missing file gives an empty list, because getline fails on a stream that did not open. A line
// that is not complete JSON makes json::parse throw and so fails the test, which means reading the
// file also checks that each event sits whole on its own line.
std::vector<json> FileLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// A fresh data folder with one session started, a fake real-time clock and the event log on.
class LocalAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest builds a new fixture object for each test, so the counter is static to outlive
    // them. With the process id it keeps folders apart, both inside one run and between runs side
    // by side.
    static std::atomic<int> counter{0};
    folder_ = fs::temp_directory_path() /
              ("pd-analytics-test-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    // Process ids come round again, and a leftover session file would make the count start above
    // 1.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The clock starts away from zero so that a time measured from the clock's origin would show:
    // 100000 ms instead of 0 right after the start. It is set before StartSession, which takes the
    // session's beginning from it.
    fakeSeconds = 100.0;
    LocalAnalytics::SetRealTimeSource(&FakeRealTime);
    LocalAnalytics::StartSession(folder_);
    Install<Analytics>(&service_);
    engine::EventLog::SetEnabled(true);
    // Drops whatever the set-up logged, so a test that compares the whole log sees only its own
    // events.
    Drain();
  }
  void TearDown() override {
    test_support::ResetRunState();
    // The session state is not part of the fixture, so it has to let go of the folder before the
    // folder is deleted.
    LocalAnalytics::StartSession({});
    LocalAnalytics::SetRealTimeSource(nullptr);
    fs::remove_all(folder_);
  }
  fs::path EventsFile() const { return folder_ / "analytics.jsonl"; }

  fs::path folder_;
  LocalAnalyticsService service_;
};

TEST_F(LocalAnalyticsTest, ACustomEventIsALineInTheFileAndARecord) {
  // The session began at 100.0 and the clock now reads 102.5, which gives the timeMs of 2500
  // expected below.
  fakeSeconds += 2.5;
  Analytics::Installed().CustomEvent("gameStarted", {{"numberOfSessions", std::int64_t{3}},
                                                     {"LevelName", "Level3"},
                                                     {"timeSinceStart", 1.25},
                                                     {"BallsLeft", 2},
                                                     {"won", true}});
  Analytics::Installed().CustomEvent("quitButton");

  const json params = json::parse(R"({"BallsLeft":2,"LevelName":"Level3","numberOfSessions":3,
                                      "timeSinceStart":1.25,"won":true})");
  const json custom = {{"kind", "analytics"}, {"standard", false}};
  json started = custom, quit = custom;
  started.update({{"name", "gameStarted"}, {"params", params}});
  quit.update({{"name", "quitButton"}, {"params", json::object()}});
  // Comparing the whole array also proves the order and that nothing else was logged. The key
  // order inside params does not matter, because JSON objects compare by key.
  EXPECT_EQ(Drain(), json::array({started, quit}));
  const std::vector<json> lines = FileLines(EventsFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            json({{"session", 1}, {"timeMs", 2500}, {"name", "gameStarted"}, {"standard", false}, {"params", params}}));
  EXPECT_EQ(lines[1]["name"], "quitButton");
  // The JSON library treats 2 and 2.0 as equal, so the comparison above cannot tell whether a
  // number kept its type. These two checks can.
  EXPECT_TRUE(lines[0]["params"]["BallsLeft"].is_number_integer());
  EXPECT_TRUE(lines[0]["params"]["timeSinceStart"].is_number_float());
}

TEST_F(LocalAnalyticsTest, StandardEventsCarryTheirArgumentsAsParams) {
  const Analytics::Params data = {{"timeSinceStart", 0.5}};
  Analytics::Installed().LevelStart("Level1", data);
  Analytics::Installed().LevelComplete("Level1", data);
  Analytics::Installed().LevelFailed("Level2");
  Analytics::Installed().LevelQuit("Level2", {{"Time", std::int64_t{1200}}});
  Analytics::Installed().AdStart(true, "unity", "GetGems");
  Analytics::Installed().TutorialStep(2);

  // The rows follow the order of the calls above, since the loop matches them by index. A level
  // event without data, such as levelFailed, still carries an empty eventData object.
  const struct {
    const char* name;
    const char* params;
  } expected[] = {
      {"levelStart", R"({"levelName":"Level1","eventData":{"timeSinceStart":0.5}})"},
      {"levelComplete", R"({"levelName":"Level1","eventData":{"timeSinceStart":0.5}})"},
      {"levelFailed", R"({"levelName":"Level2","eventData":{}})"},
      {"levelQuit", R"({"levelName":"Level2","eventData":{"Time":1200}})"},
      {"adStart", R"({"rewarded":true,"network":"unity","placement":"GetGems"})"},
      {"tutorialStep", R"({"index":2})"},
  };
  const json events = Drain();
  const std::vector<json> lines = FileLines(EventsFile());
  // Both sizes are asserted before the loop, which would otherwise index past the end of a shorter
  // list.
  ASSERT_EQ(events.size(), std::size(expected));
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const json want = {{"kind", "analytics"},
                       {"name", expected[i].name},
                       {"params", json::parse(expected[i].params)},
                       {"standard", true}};
    EXPECT_EQ(events[i], want);
    EXPECT_EQ(lines[i]["params"], want["params"]) << expected[i].name;
    EXPECT_EQ(lines[i]["standard"], true);
  }
}

TEST_F(LocalAnalyticsTest, SessionsAreCountedInTheStandInsOwnFile) {
  EXPECT_EQ(Analytics::Installed().SessionCount(), 1);
  // SetUp started the first session, so these two bring the count to 3.
  LocalAnalytics::StartSession(folder_);
  LocalAnalytics::StartSession(folder_);
  EXPECT_EQ(Analytics::Installed().SessionCount(), 3);
  EXPECT_EQ(json::parse(std::ifstream(folder_ / "analytics-session.json")), json({{"sessionCount", 3}}));
  Analytics::Installed().CustomEvent("x");
  EXPECT_EQ(FileLines(EventsFile()).back()["session"], 3);

  // The temporary stream closes at the end of the statement, so the damaged text is on disk before
  // StartSession reads it. The count then begins again at 1, with one warning.
  std::ofstream(folder_ / "analytics-session.json", std::ios::trunc) << "{not json";
  // Removes the record of event "x", leaving the warning as the only event to find.
  Drain();
  LocalAnalytics::StartSession(folder_);
  EXPECT_EQ(Analytics::Installed().SessionCount(), 1);
  const json events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["level"], "warning");
}

TEST_F(LocalAnalyticsTest, SessionTimeIsRealMillisecondsSinceTheStart) {
  EXPECT_EQ(Analytics::Installed().ElapsedSessionTime(), 0);
  fakeSeconds += 1.5;
  EXPECT_EQ(Analytics::Installed().ElapsedSessionTime(), 1500);
  // The new session starts at 101.5 on the fake clock, so the elapsed time falls back from 1500 to
  // 0.
  LocalAnalytics::StartSession(folder_);
  EXPECT_EQ(Analytics::Installed().ElapsedSessionTime(), 0);
}

// The byte FF never occurs in valid UTF-8, and it comes back as the three bytes of the replacement
// character U+FFFD. NaN and infinity have no JSON form and become null, so the line still parses.
TEST_F(LocalAnalyticsTest, ValuesJsonCannotHoldAndBadTextDoNotBreakTheFile) {
  Analytics::Installed().CustomEvent("odd\xFF name", {{"nan", std::numeric_limits<double>::quiet_NaN()},
                                                      {"inf", std::numeric_limits<double>::infinity()}});
  const json events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["params"], json::parse(R"({"inf":null,"nan":null})"));
  const std::vector<json> lines = FileLines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "odd\xEF\xBF\xBD name");
}

TEST_F(LocalAnalyticsTest, WithoutADataFolderEventsStillReachTheEventLog) {
  LocalAnalytics::StartSession({});
  Analytics::Installed().TutorialStep(0);
  EXPECT_EQ(Drain().size(), 1u);
  // FileLines answers an empty list for a missing file too, so this holds whether or not the file
  // was created.
  EXPECT_EQ(FileLines(EventsFile()).size(), 0u);
}

// With no analytics service installed an event is dropped with a warning naming it, and the
// queries answer 0: nothing reaches the stand-in's file.
TEST_F(LocalAnalyticsTest, WithoutAnInstalledServiceAnEventIsDroppedWithAWarning) {
  Install<Analytics>(nullptr);
  Analytics::Installed().CustomEvent("x");
  Analytics::Installed().LevelStart("Level1");
  const json events = Drain();
  ASSERT_EQ(events.size(), 2u) << events.dump();
  EXPECT_EQ(events[0]["text"], "analytics: CustomEvent(x) dropped: no analytics service is installed");
  EXPECT_EQ(events[1]["text"], "analytics: LevelStart dropped: no analytics service is installed");
  EXPECT_EQ(Analytics::Installed().SessionCount(), 0);
  EXPECT_FALSE(fs::exists(EventsFile()) && !FileLines(EventsFile()).empty());
}

}  // namespace
}  // namespace pd::services
