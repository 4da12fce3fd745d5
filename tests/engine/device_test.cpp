// Device services: the event log, the platform log, the local clock and its automation
// override, the run's random generator, and the application's address and quit calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/DateTime.h"
#include "engine/device/RandomControl.h"
#include "engine/device/Xoshiro256.h"
#include "engine/events/EventLog.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "support/RunState.h"
#include "support/TempFiles.h"

namespace pd::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every test here records events; the one reset puts the run-wide state back after it.
class DeviceServicesTest : public ::testing::Test {
 protected:
  // Draining after switching on drops events left from before, so each test can compare the whole
  // log with an exact list.
  void SetUp() override {
    EventLog::SetEnabled(true);
    EventLog::Drain();
  }
  void TearDown() override { test_support::ResetRunState(); }
};

// Returns a path that does not exist yet, so a test can check that the code under test creates it.
// The process id separates processes and the counter separates calls within one. The caller
// removes the folder.
fs::path FreshFolder() {
  static std::atomic<int> counter{0};
  fs::path path = fs::temp_directory_path() /
                  ("pd-device-test-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  fs::remove_all(path);
  return path;
}

using test_support::ReadFile;

// ---- Event log --------------------------------------------------------------------------

TEST_F(DeviceServicesTest, EventLogKeepsEventsInOrderUntilDrainedAndOnlyWhileOn) {
  EventLog::Record({{"kind", "scene"}, {"name", "Menu"}});
  EventLog::Record({{"kind", "quit"}});
  EXPECT_EQ(EventLog::Drain(), json::parse(R"([{"kind":"scene","name":"Menu"},{"kind":"quit"}])"));
  // Drain hands over the events and empties the log, so a second call finds nothing.
  EXPECT_EQ(EventLog::Drain(), json::array());

  // Two events are at stake: this one, recorded before the switch, and the message sent while
  // recording is off. If switching off merely paused recording, the quit event would still be
  // there at the end.
  EventLog::Record({{"kind", "quit"}});
  EventLog::SetEnabled(false);
  EXPECT_FALSE(EventLog::IsEnabled());
  EventLog::Record({{"kind", "message"}, {"text", "dropped"}});
  EventLog::SetEnabled(true);
  EXPECT_EQ(EventLog::Drain(), json::array()) << "turning recording off forgets and drops";
}

// ---- Platform log -----------------------------------------------------------------------

TEST_F(DeviceServicesTest, LogGoesToStandardErrorAndTheEventLogNeverToStandardOutput) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Log::Info("shown 1");
  Log::Warning("careful");
  Log::Error("broken");
  // Fetching the text also ends the capture, so output from the checks below is not swallowed.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(err, "[info] shown 1\n[warning] careful\n[error] broken\n");
  // The event log keeps the level in a field of its own, so the text here lacks the bracketed
  // prefix written to standard error.
  EXPECT_EQ(EventLog::Drain(), json::parse(R"([
    {"kind":"log","level":"info","text":"shown 1"},
    {"kind":"log","level":"warning","text":"careful"},
    {"kind":"log","level":"error","text":"broken"}])"));
}

TEST_F(DeviceServicesTest, LogAppendsToTheDataFolderOnceItIsSet) {
  const fs::path folder = FreshFolder();
  Log::Info("before the folder");
  SetDataFolder(folder);
  EXPECT_TRUE(fs::is_directory(folder)) << "the data folder is created";
  EXPECT_EQ(Application::DataFolder(), folder);
  Log::Warning("first");
  SetDataFolder(folder);  // a restart reopens the same file and appends
  Log::Error("second");
  // An empty path detaches the log file again, so the line that follows must not reach it.
  SetDataFolder({});
  Log::Info("after");

  const std::string text = ReadFile(folder / "pindrelle.log");
  // Lines logged before the folder was set are not written to the file later.
  EXPECT_EQ(text.find("before the folder"), std::string::npos);
  EXPECT_EQ(text.find("after"), std::string::npos);
  const size_t first = text.find("[warning] first\n");
  const size_t second = text.find("[error] second\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  // Finding both lines, in this order, shows that setting the same folder again did not truncate
  // the file.
  EXPECT_LT(first, second);
  fs::remove_all(folder);
}

// ---- Dates and the clock ----------------------------------------------------------------

TEST(LocalDateTimeTest, ParsesAndFormatsTheProtocolLayout) {
  const LocalDateTime t = ParseLocalDateTime("2024-02-29T23:59:58");
  EXPECT_EQ(t, (LocalDateTime{2024, 2, 29, 23, 59, 58}));
  EXPECT_EQ(FormatLocalDateTime(t), "2024-02-29T23:59:58");
  // Year 1 is the earliest accepted, and it has to come back padded to four digits.
  EXPECT_EQ(FormatLocalDateTime(ParseLocalDateTime("0001-01-01T00:00:00")), "0001-01-01T00:00:00");
}

TEST(LocalDateTimeTest, RejectsBadTextNamingItAndTheFault) {
  // Several rows get past a looser check. "2024-1-01T10:00:000" has the right 19 characters but
  // misplaced separators, and "+024" is something many number parsers would take as 24. 2100
  // divides by 100 but not by 400, so its February ends at 28. Hour 24 and second 60 are refused,
  // although some time formats allow them.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "expected YYYY-MM-DDTHH:MM:SS"},
      {"2024-01-01", "expected"},
      {"2024-01-01 10:00:00", "expected"},
      {"2024-01-01T10:00:00Z", "expected"},
      {"2024-1-01T10:00:000", "expected"},
      {"+024-01-01T10:00:00", "expected"},
      {"0000-01-01T00:00:00", "year 0"},
      {"2024-00-10T00:00:00", "month 0"},
      {"2024-13-10T00:00:00", "month 13"},
      {"2023-02-29T00:00:00", "day 29 is not in 1..28"},
      {"2100-02-29T00:00:00", "day 29 is not in 1..28"},
      {"2024-04-31T00:00:00", "day 31 is not in 1..30"},
      {"2024-01-00T00:00:00", "day 0"},
      {"2024-01-01T24:00:00", "hour 24"},
      {"2024-01-01T00:60:00", "minute 60"},
      {"2024-01-01T00:00:60", "second 60"},
  };
  for (const auto& c : cases) {
    try {
      ParseLocalDateTime(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The message must quote the rejected text in full; for the empty text that means a bare
      // pair of quotes.
      EXPECT_NE(message.find(std::string("\"") + c.text + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
  EXPECT_NO_THROW(ParseLocalDateTime("2000-02-29T00:00:00")) << "2000 is a leap year";
}

TEST(LocalDateTimeTest, AddingSecondsRollsDaysMonthsYearsAndLeapDays) {
  // The rows cross each kind of boundary in both directions. One second before 1970 needs division
  // that rounds down: -1 second is day -1 plus 86399 seconds, which is 23:59:59, whereas rounding
  // toward zero would leave day 0 with a negative time. Adding 29 days to 31 January 2024 lands on
  // 29 February, and a full turn of 2024 takes 366 days.
  const struct {
    const char* from;
    long long seconds;
    const char* to;
  } cases[] = {
      {"2024-05-01T10:00:59", 1, "2024-05-01T10:01:00"},
      {"2024-05-01T23:59:59", 1, "2024-05-02T00:00:00"},
      {"2024-04-30T12:00:00", 86400, "2024-05-01T12:00:00"},
      {"2024-12-31T23:59:59", 1, "2025-01-01T00:00:00"},
      {"2024-02-28T08:00:00", 86400, "2024-02-29T08:00:00"},
      {"2023-02-28T08:00:00", 86400, "2023-03-01T08:00:00"},
      {"2100-02-28T00:00:00", 86400, "2100-03-01T00:00:00"},
      {"2000-02-28T00:00:00", 86400, "2000-02-29T00:00:00"},
      {"2024-03-01T00:00:00", -1, "2024-02-29T23:59:59"},
      {"2025-01-01T00:00:00", -86400, "2024-12-31T00:00:00"},
      {"1970-01-01T00:00:00", -1, "1969-12-31T23:59:59"},
      {"2024-01-31T00:00:00", 29LL * 86400, "2024-02-29T00:00:00"},
      {"2024-01-01T00:00:00", 366LL * 86400, "2025-01-01T00:00:00"},
      {"2023-01-01T00:00:00", 365LL * 86400, "2024-01-01T00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatLocalDateTime(AddSeconds(ParseLocalDateTime(c.from), c.seconds)), c.to)
        << c.from << " + " << c.seconds;
  }
  // The count starts at 1970-01-01T00:00:00: one day of 86400 seconds plus 1.
  EXPECT_EQ(ToCalendarSeconds(ParseLocalDateTime("1970-01-02T00:00:01")), 86401);
}

TEST_F(DeviceServicesTest, AnOverriddenClockRunsOnWithFedRealTime) {
  SetClockOverride(ParseLocalDateTime("2024-02-28T23:59:59"));
  EXPECT_TRUE(IsClockOverridden());
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-02-28T23:59:59");
  // 59 steps add up to about 0.983 seconds. The fraction has to be kept between calls, because no
  // single frame reaches a second.
  for (int frame = 0; frame < 59; ++frame) AdvanceClock(1.0 / 60.0);
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-02-28T23:59:59") << "59 frames are not yet a second";
  // The extra nanosecond covers rounding: sixty additions of 1/60 may end just below 1. The
  // completed second then crosses midnight into the leap day.
  AdvanceClock(1.0 / 60.0 + 1e-9);
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-02-29T00:00:00");
  ShiftClock(86400);
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-03-01T00:00:00");
  // Two days back from 1 March is 28 February, since 2024 has a 29th in between.
  ShiftClock(-2 * 86400.0);
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-02-28T00:00:00");
  // Not-a-number must leave the clock as it was.
  ShiftClock(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(FormatLocalDateTime(Clock::Now()), "2024-02-28T00:00:00");
}

TEST_F(DeviceServicesTest, TheDeviceClockIsLeftAloneByFrameTimeButPinnedByAShift) {
  // 400 days is far more than the time the test takes to run, so a shift cannot be mistaken for
  // time passing.
  constexpr std::int64_t kShift = 86400 * 400;
  AdvanceClock(static_cast<double>(kShift));
  EXPECT_FALSE(IsClockOverridden()) << "frame time alone never pins the device clock";
  // The device clock keeps running during the test, so no exact value can be expected. Readings on
  // either side of ShiftClock bracket the moment it pinned the clock, and taking the shift off
  // again must give a time between them.
  const std::int64_t before = ToCalendarSeconds(SystemLocalTime());
  ShiftClock(static_cast<double>(kShift));
  const std::int64_t after = ToCalendarSeconds(SystemLocalTime());
  EXPECT_TRUE(IsClockOverridden());
  const std::int64_t pinnedAt = ToCalendarSeconds(Clock::Now()) - kShift;
  EXPECT_GE(pinnedAt, before);
  EXPECT_LE(pinnedAt, after);

  ClearClockOverride();
  // With the override gone, the clock must follow the device again: not earlier than the reading
  // after the shift and not later than one taken now. A clock still pinned would be 400 days
  // ahead.
  const std::int64_t now = ToCalendarSeconds(Clock::Now());
  EXPECT_GE(now, after);
  EXPECT_LE(now, ToCalendarSeconds(SystemLocalTime()));
}

// ---- Random -----------------------------------------------------------------------------

TEST(RunRandomTest, TheGeneratorIsTheWrittenOutAlgorithm) {
  // Exact outputs fix the algorithm bit for bit, so a changed constant, shift or seeding step
  // fails here instead of quietly changing what each seed produces.
  std::uint64_t state = 0;
  EXPECT_EQ(SplitMix64(state), 0xE220A8397B1DCDAFull);
  // Seed 0 is the delicate one: a xoshiro state of all zeros yields nothing but zeros, so the seed
  // cannot simply be copied into the state.
  Xoshiro256 zero(0);
  EXPECT_EQ(zero.Next(), 0x99EC5F36CB75F2B4ull);
  EXPECT_EQ(zero.Next(), 0xBF6E1F784956452Aull);
  Xoshiro256 answer(42);
  EXPECT_EQ(answer.Next(), 0x15780B2E0C2EC716ull);
  EXPECT_EQ(answer.Next(), 0x6104D9866D113A7Eull);
  EXPECT_EQ(answer.Next(), 0xAE17533239E499A1ull);
}

TEST(RunRandomTest, ASeedRepeatsEveryKindOfDraw) {
  // The three kinds of draw are interleaved so that the comparison also covers their order and how
  // much of the generator each one uses up. Whole numbers up to 1000 convert to float exactly.
  const auto draws = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::Range(-3.0f, 7.0f));
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Value());
    }
    return out;
  };
  // These tests have no fixture to reset the generator, so each test that draws from it sets its
  // own seed first.
  SeedRandom(1234);
  EXPECT_EQ(RandomSeed(), 1234u);
  const std::vector<float> first = draws();
  SeedRandom(1234);
  EXPECT_EQ(draws(), first);
  SeedRandom(1235);
  EXPECT_NE(draws(), first);
}

TEST(RunRandomTest, FloatRangesIncludeBothEndsEvenReversed) {
  // The results are compared exactly. At unit 1 the upper end must come back as given, where low +
  // (high - low) could be off by a rounding step. From -3e38 to 3e38 the width is 6e38, too large
  // for a float: it would become infinity, and infinity times 0 is not a number.
  const struct {
    float unit, lo, hi, expected;
  } cases[] = {
      {0.0f, 0.1f, 0.7f, 0.1f},    {1.0f, 0.1f, 0.7f, 0.7f},     {0.0f, 5.0f, -5.0f, 5.0f},
      {1.0f, 5.0f, -5.0f, -5.0f},  {0.5f, 5.0f, -5.0f, 0.0f},    {0.5f, 2.0f, 2.0f, 2.0f},
      {1.0f, -1e30f, 3e38f, 3e38f}, {0.0f, -3e38f, 3e38f, -3e38f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapUnitToRange(c.unit, c.lo, c.hi), c.expected) << c.unit << " of " << c.lo << ".." << c.hi;
  }
  SeedRandom(7);
  for (int i = 0; i < 10000; ++i) {
    // The bounds are given in reverse, so the checks below use -0.2 as the lower end.
    const float v = Random::Range(0.3f, -0.2f);
    ASSERT_GE(v, -0.2f);
    ASSERT_LE(v, 0.3f);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST(RunRandomTest, IntRangesExcludeTheTop) {
  SeedRandom(99);
  std::set<int> seen;
  // 2000 draws over five values make a missing one practically impossible, and the fixed seed
  // gives the same result on every run.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2 to the power 32 minus 1, which overflows an int, so it has to
    // be computed in a wider or unsigned type.
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
  }
  // An empty or reversed range has nothing to draw from and gives back its first argument. Unlike
  // the float version, the reversed order is not swapped.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::Range(4, 5), 4);
}

// ---- Application ------------------------------------------------------------------------

std::vector<std::string> openedByTheSystem;
// The opener is passed as a plain function pointer, which cannot carry captured state, so the
// addresses go into a variable outside the function. Each is copied into a string, so the list
// does not depend on the pointer staying valid.
bool RecordingOpener(const char* url) {
  openedByTheSystem.emplace_back(url);
  return true;
}
bool RefusingOpener(const char*) { return false; }

TEST_F(DeviceServicesTest, OpenUrlPassesWebAndStoreAddressesOnly) {
  // The list outlives a single test, so it is emptied before use.
  openedByTheSystem.clear();
  SetUrlOpener(&RecordingOpener);
  const std::string accepted[] = {"https://play.google.com/store/apps/details?id=com.example.game",
                                  "market://details?id=com.example.game", "http://example.com/terms",
                                  "HTTPS://EXAMPLE.COM/privacy"};
  // The rows cover a scheme that is not allowed, a missing scheme, a missing host, and spaces or
  // line breaks inside the address. Leading spaces are refused and not trimmed away.
  const std::string refused[] = {"file:///etc/passwd",   "javascript:alert(1)",     "",
                                 "https://",             "ftp://example.com",       "intent://scan#Intent;end",
                                 "https://a b.com",      "https://a.com/\n; rm -rf", "example.com",
                                 "  https://example.com", "data:text/html,hi"};
  for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenUrl(url)) << url;
  for (const std::string& url : refused) EXPECT_FALSE(Application::OpenUrl(url)) << url;

  // The opener saw the accepted addresses alone, in order and unchanged: the upper-case one passes
  // the scheme check without being rewritten.
  EXPECT_EQ(openedByTheSystem, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  std::vector<std::string> recorded;
  size_t warnings = 0;
  // Drain empties the log, so addresses and warnings are gathered in one pass.
  for (const json& e : EventLog::Drain()) {
    if (e["kind"] == "url") recorded.push_back(e["url"]);
    if (e["kind"] == "log" && e["level"] == "warning") ++warnings;
  }
  EXPECT_EQ(recorded, openedByTheSystem);
  EXPECT_EQ(warnings, std::size(refused));
}

TEST_F(DeviceServicesTest, OpenUrlWithoutAnOpenerRecordsAndARefusingSystemIsAWarning) {
  // With no opener set, the call still succeeds and the event is the one trace of it.
  EXPECT_TRUE(Application::OpenUrl("https://example.com"));
  EXPECT_EQ(EventLog::Drain(), json::parse(R"([{"kind":"url","url":"https://example.com"}])"));
  SetUrlOpener(&RefusingOpener);
  // True means that the address was acceptable, not that the system opened it. The refusal shows
  // up as a warning after the url event.
  EXPECT_TRUE(Application::OpenUrl("https://example.com"));
  const json events = EventLog::Drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["level"], "warning");
}

TEST_F(DeviceServicesTest, QuitIsRecordedAndRequestedUntilCleared) {
  EXPECT_FALSE(QuitRequested());
  // Quit raises a request and returns without ending the process, so the request stays up until it
  // is cleared.
  Application::Quit();
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(EventLog::Drain(), json::parse(R"([{"kind":"quit"}])"));
  ClearQuitRequest();
  EXPECT_FALSE(QuitRequested());
}

TEST_F(DeviceServicesTest, PlatformAndInstallSource) {
  // Ties this test to a Linux build.
  EXPECT_EQ(Application::PlatformName(), "Linux");
  EXPECT_FALSE(Application::IsStoreInstall());
  SetStoreInstall(true);
  EXPECT_TRUE(Application::IsStoreInstall());
}

}  // namespace
}  // namespace pd::engine
