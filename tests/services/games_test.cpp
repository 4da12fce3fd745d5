// The games service's stand-in behind pd::GamesService: completions at the next pump, reports
// that succeed only while signed in, every call recorded, the protocol's `service games …`.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ServiceWiring.h"
#include "app/protocol/ServiceCommands.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/scene/ContentFiles.h"
#include "platform/GamesService.h"
#include "platform/Settings.h"
#include "services/common/Installed.h"
#include "services/games/GamesCommands.h"
#include "services/games/LocalGamesService.h"
#include "support/RunState.h"

namespace pd::services {
namespace {

using engine::EventLog::Drain;
using nlohmann::json;

// Builds the record expected for one call: the three common keys, then the call's own fields
// merged in. A field with the same name as a common key would replace it.
json GamesEvent(const char* call, json fields = json::object()) {
  json event = {{"kind", "service"}, {"service", "games"}, {"call", call}};
  event.update(fields);
  return event;
}

// The stand-in installed behind pd::GamesService, with the event log on; what each completion
// got is kept in order.
class GamesServiceTest : public ::testing::Test {
 protected:
  using Mode = LocalGamesService::Mode;

  // The log is switched on but not emptied here, so a test that compares all the events has to
  // call Drain first.
  void SetUp() override {
    engine::EventLog::SetEnabled(true);
    Install<GamesService>(&service_);
  }
  void TearDown() override { test_support::ResetRunState(); }
  void UseMode(Mode mode) { service_.Reset(mode); }
  // Each call makes a new completion, but they all append to the same list. A test can hand out
  // several and read the order in which they were answered.
  GamesService::SignInCompletion KeepStatus() {
    return [this](SignInStatus status) { statuses_.push_back(status); };
  }
  GamesService::ReportCompletion KeepSuccess() {
    return [this](bool success) { reports_.push_back(success); };
  }

  LocalGamesService service_;
  std::vector<SignInStatus> statuses_;
  std::vector<bool> reports_;
};

TEST_F(GamesServiceTest, ASignInCompletesAtTheNextPumpNeverInsideTheCall) {
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  service_.Pump();
  EXPECT_TRUE(statuses_.empty()) << "nothing has answered yet";
  EXPECT_EQ(service_.PendingSignIns(), 1u);

  service_.EndSignIn(SignInStatus::Success);
  EXPECT_TRUE(statuses_.empty()) << "the answer waits for the pump";
  // An answer takes effect in two steps: EndSignIn changes the signed-in state at once, while the
  // completion is held back until Pump.
  EXPECT_TRUE(GamesService::Installed().IsSignedIn());
  service_.Pump();
  // The second pump would add a second entry if a delivered completion stayed in the queue.
  service_.Pump();
  EXPECT_EQ(statuses_, std::vector<SignInStatus>{SignInStatus::Success}) << "called once";
}

TEST_F(GamesServiceTest, SignInsEndOldestFirstAndOnlySuccessSignsIn) {
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  GamesService::Installed().Authenticate(SignInInteractivity::Interactive, KeepStatus());
  // This answers the silent request, which was made first; the Canceled below goes to the
  // interactive one. After that nothing is left to answer, so a third EndSignIn throws.
  service_.EndSignIn(SignInStatus::UiSignInRequired);
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());
  service_.EndSignIn(SignInStatus::Canceled);
  service_.Pump();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(statuses_, (std::vector{SignInStatus::UiSignInRequired, SignInStatus::Canceled}));
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());
  EXPECT_THROW(service_.EndSignIn(SignInStatus::Success), std::logic_error);
}

TEST_F(GamesServiceTest, AReportSucceedsOnlyWhileSignedIn) {
  // In scripted mode a signed-in report waits for EndReport and passes on whatever it is told.
  // Without a sign-in it fails by itself, and in windowed mode it never waits, so those rows have
  // no answer to give.
  const struct {
    Mode mode;
    bool signedIn;
    std::optional<bool> answer;  // the protocol's answer, when the report waits for one
    bool expected;
  } cases[] = {
      {Mode::Scripted, true, true, true},           {Mode::Scripted, true, false, false},
      {Mode::Scripted, false, std::nullopt, false}, {Mode::Windowed, true, std::nullopt, true},
      {Mode::Windowed, false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "windowed " << (c.mode == Mode::Windowed) << ", signed in " << c.signedIn);
    // UseMode resets the service, which also signs the player out, so SetSignedIn has to come
    // after it. The list belongs to the fixture and must be cleared by hand between rows.
    UseMode(c.mode);
    reports_.clear();
    service_.SetSignedIn(c.signedIn);
    GamesService::Installed().ReportScore(1234, "CgkI7a2pindrelleAQ", KeepSuccess());
    // An answer in the row means that exactly one report must be waiting. The other rows are
    // already decided at this point, yet their completions still wait for the pump.
    EXPECT_EQ(service_.PendingReports(), c.answer ? 1u : 0u);
    if (c.answer) service_.EndReport(*c.answer);
    EXPECT_TRUE(reports_.empty()) << "the completion waits for the pump";
    service_.Pump();
    EXPECT_EQ(reports_, std::vector<bool>{c.expected});
    EXPECT_THROW(service_.EndReport(true), std::logic_error) << "nothing is pending any more";
  }
}

TEST_F(GamesServiceTest, EveryCallIsRecordedButQueriesAreNot) {
  Drain();
  GamesService::Installed().Activate(true);
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, nullptr);
  GamesService::Installed().Authenticate(SignInInteractivity::Interactive, nullptr);
  service_.SetSignedIn(true);
  (void)GamesService::Installed().IsSignedIn();
  // The score is larger than a 32-bit integer can hold, so a narrowing on the way to the log would
  // change the recorded number.
  GamesService::Installed().ReportScore(9000000000, "CgkI7a2pindrelleAQ", nullptr);
  GamesService::Installed().ShowLeaderboard("CgkI7a2pindrelleAQ");
  GamesService::Installed().SignOut();
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());

  const json expected = json::array({
      GamesEvent("activate", {{"debugLogging", true}}),
      GamesEvent("signin", {{"silent", true}}),
      GamesEvent("signin", {{"silent", false}}),
      GamesEvent("report", {{"score", 9000000000}, {"leaderboard", "CgkI7a2pindrelleAQ"}, {"signedIn", true}}),
      GamesEvent("leaderboard", {{"leaderboard", "CgkI7a2pindrelleAQ"}, {"signedIn", true}}),
      GamesEvent("signout"),
  });
  EXPECT_EQ(Drain(), expected);
  // Both sign-ins above were made with a null completion, so Pump must get past an answer that has
  // nobody to call.
  service_.EndSignIn(SignInStatus::Success);  // an empty completion is allowed
  service_.Pump();
}

TEST_F(GamesServiceTest, TheWindowsStandInSignsInThroughItsPromptOnly) {
  UseMode(Mode::Windowed);
  // With nobody signed in, a silent request is answered at once with UiSignInRequired, so only the
  // interactive one below is left pending. Once that succeeds, a further silent request succeeds
  // without a prompt.
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());
  GamesService::Installed().Authenticate(SignInInteractivity::Interactive, KeepStatus());
  EXPECT_FALSE(GamesService::Installed().IsSignedIn()) << "the prompt waits for the player";
  EXPECT_EQ(service_.PendingSignIns(), 1u);
  service_.EndSignIn(SignInStatus::Success);  // what the prompt's sign-in button does
  EXPECT_TRUE(GamesService::Installed().IsSignedIn());
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  EXPECT_TRUE(statuses_.empty());
  service_.Pump();
  // All three answers come out of a single pump, in the order in which they were decided.
  EXPECT_EQ(statuses_, (std::vector{SignInStatus::UiSignInRequired, SignInStatus::Success, SignInStatus::Success}));
  EXPECT_EQ(service_.PendingSignIns(), 0u);
}

TEST_F(GamesServiceTest, ACompletionsOwnCallsWaitForTheNextPumpAndAThrowIsLogged) {
  // The report made inside the completion below only waits for an answer while the player is
  // signed in. Without that, EndReport would throw its own error before "boom" is reached.
  service_.SetSignedIn(true);
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, [this](SignInStatus) {
    // This runs during Pump. The report is made and answered while the queue is being delivered,
    // and its completion must still wait for the following pump.
    GamesService::Installed().ReportScore(5, "board", KeepSuccess());
    service_.EndReport(true);
    throw std::runtime_error("boom");
  });
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  service_.EndSignIn(SignInStatus::Success);
  service_.EndSignIn(SignInStatus::Failed);
  // Drops the records of the two sign-in calls, so that only events from the pump itself are left.
  Drain();
  service_.Pump();
  EXPECT_EQ(statuses_, std::vector{SignInStatus::Failed}) << "a throwing completion does not stop the others";
  EXPECT_TRUE(reports_.empty());
  const json events = Drain();
  // The first event is the record of the report made inside the completion and the second is the
  // error from the throw. Answering a report leaves no record.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1],
            json({{"kind", "log"}, {"level", "error"}, {"text", "games service: a completion failed: boom"}}));
  service_.Pump();
  EXPECT_EQ(reports_, std::vector<bool>{true});
}

TEST_F(GamesServiceTest, ResetForgetsEverythingAndWithoutAServiceCallsAreDropped) {
  service_.SetSignedIn(true);
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  GamesService::Installed().ReportScore(1, "board", KeepSuccess());
  // At the reset, one sign-in is answered but not yet delivered and one report is still
  // unanswered. Both have to vanish, and the signed-in state with them.
  service_.EndSignIn(SignInStatus::Success);
  service_.Reset(Mode::Scripted);
  service_.Pump();
  EXPECT_TRUE(statuses_.empty());
  EXPECT_EQ(service_.PendingReports(), 0u);
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());

  Install<GamesService>(nullptr);
  Drain();
  GamesService::Installed().Authenticate(SignInInteractivity::Silent, KeepStatus());
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());
  const json events = Drain();
  // One event for two calls: the dropped Authenticate warns, while the IsSignedIn query answers
  // false silently.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["level"], "warning");
  EXPECT_EQ(events[0]["text"], "games service: Authenticate dropped: no games service is installed");
}

TEST(SignInStatus, EveryStatusRoundTripsThroughItsName) {
  const char* names[] = {"Success",  "UiSignInRequired",  "DeveloperError", "NetworkError",    "InternalError",
                         "Canceled", "AlreadyInProgress", "Failed",         "NotAuthenticated"};
  for (const char* name : names) {
    const std::optional<SignInStatus> status = SignInStatusFromName(name);
    // This has to be an ASSERT, because the next line reads the optional's value.
    ASSERT_TRUE(status) << name;
    EXPECT_EQ(SignInStatusName(*status), name);
  }
  // Names match exactly, including case, and an empty word gives no status instead of a default.
  EXPECT_FALSE(SignInStatusFromName("success"));
  EXPECT_FALSE(SignInStatusFromName(""));
}

TEST(GamesCommands, BadWordsSayWhatWasExpected) {
  LocalGamesService service;
  // Each row gives the words and a part of the message they must produce. The fresh service has
  // nothing pending, so "signin Success" and "report true" are well formed and fail only for that
  // reason. "Cancelled" fails because the status is spelled with one l.
  const struct {
    std::vector<std::string> words;
    const char* says;
  } cases[] = {
      {{}, "expected signedin true|false, signin STATUS or report true|false, got 0 words"},
      {{"signedin"}, "got 1 words"},
      {{"signedin", "yes"}, "games signedin: expected true or false, got 'yes'"},
      {{"signin", "Cancelled"}, "no status named 'Cancelled' (statuses: Success, UiSignInRequired,"},
      {{"signin", "Success"}, "no sign-in is pending"},
      {{"report", "true"}, "no score report is pending"},
      {{"login", "true"}, "got 'login'"},
  };
  for (const auto& c : cases) {
    try {
      RunGamesCommand(service, c.words);
      // Reached only when the command did not throw. It records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.words);
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The protocol's words reach the stand-in that WireServices installed, and the services
// system delivers the answers at the start of a frame.
TEST(GamesWiring, TheProtocolAnswersTheInstalledStandIn) {
  app::WireServices(true);
  const app::ServiceCommand* games = app::FindServiceCommand("games");
  ASSERT_NE(games, nullptr);
  std::vector<SignInStatus> statuses;
  std::vector<bool> reports;

  (*games)({"signedin", "true"});
  EXPECT_TRUE(GamesService::Installed().IsSignedIn());
  GamesService::Installed().ReportScore(7, "board", [&](bool ok) { reports.push_back(ok); });
  GamesService::Installed().Authenticate(SignInInteractivity::Interactive,
                                         [&](SignInStatus s) { statuses.push_back(s); });
  (*games)({"report", "false"});
  (*games)({"signin", "AlreadyInProgress"});
  EXPECT_TRUE(reports.empty());
  app::ServicesSystem().SampleInput();
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(statuses, std::vector{SignInStatus::AlreadyInProgress});
  (*games)({"signedin", "false"});
  EXPECT_FALSE(GamesService::Installed().IsSignedIn());

  GamesService::Installed().Authenticate(SignInInteractivity::Silent, [&](SignInStatus s) { statuses.push_back(s); });
  app::WireServices(true);  // a restart forgets the pending sign-in
  // The word itself is valid. The throw shows that no sign-in is pending after the restart, and
  // the count staying at 1 shows that the forgotten one is not delivered later either.
  EXPECT_THROW((*games)({"signin", "Success"}), std::logic_error);
  app::ServicesSystem().SampleInput();
  EXPECT_EQ(statuses.size(), 1u);
  // A plain TEST has no TearDown, so the service is taken out by hand.
  Install<GamesService>(nullptr);
}

TEST(GamesSettings, TheShippedLeaderboardIdHas18LettersAndDigits) {
  // The content folder is shared by the whole process. It is put back before the checks, so a
  // wrong id cannot leave the shipped folder set for other tests.
  const std::string previous = engine::ContentFolder();
  engine::SetContentFolder(PINDRELLE_CONTENT_DIR);
  const std::string id = Settings::Text("leaderboardId", "");
  engine::SetContentFolder(previous);
  EXPECT_EQ(id.size(), 18u) << id;
  // The cast is needed because isalnum is undefined for negative values, and a plain char may be
  // signed.
  for (const char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
}

// A script that never answers: the game keeps asking (a report every win) and the run must not
// keep every question; the newest stay answerable, in order.
TEST_F(GamesServiceTest, UnansweredCallsAreHeldUpToALimitTheOldestDroppedWithOneWarning) {
  service_.SetSignedIn(true);
  constexpr std::size_t kLimit = PendingCalls<GamesService::ReportCompletion>::kMaxPending;
  std::vector<int> answered;
  // The scores run from 0 to kLimit + 43, which is 44 more than can be held, so reports 0 to 43
  // are dropped and 44 is the oldest one kept. Each completion captures its own number by value.
  for (int i = 0; i < static_cast<int>(kLimit) + 44; ++i)
    GamesService::Installed().ReportScore(i, "board", [&answered, i](bool) { answered.push_back(i); });
  EXPECT_EQ(service_.PendingReports(), kLimit);
  json warnings = json::array();
  // The log also holds a record for each report. Those have no level, so the empty default filters
  // them out.
  for (const json& event : Drain())
    if (event.value("level", "") == "warning") warnings.push_back(event);
  EXPECT_EQ(warnings.size(), 1u) << warnings.dump();

  service_.EndReport(true);
  service_.EndReport(true);
  service_.Pump();
  EXPECT_EQ(answered, (std::vector<int>{44, 45})) << "the oldest kept are the first answered";
}

}  // namespace
}  // namespace pd::services
