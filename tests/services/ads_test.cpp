// The video ad service's stand-in behind pd::VideoAds: listeners hear ready, started,
// finished and error at the next pump; calls are recorded; the window's videos play by
// themselves; the protocol's `service ads …`; the build settings it is started with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiceWiring.h"
#include "app/protocol/ServiceCommands.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/scene/ContentFiles.h"
#include "platform/Settings.h"
#include "platform/VideoAds.h"
#include "services/ads/AdsCommands.h"
#include "services/ads/LocalVideoAds.h"
#include "services/common/Installed.h"
#include "support/RunState.h"

namespace pd::services {
namespace {

using engine::EventLog::Drain;
using nlohmann::json;
using Heard = std::vector<std::string>;

// Writes down every callback as one line: "ready P", "started P", "finished P skipped", "error T".
struct RecordingListener : VideoAdsListener {
  // The text is copied because a string_view need not stay valid after the callback returns.
  void OnAdReady(std::string_view p) override { heard.push_back("ready " + std::string(p)); }
  void OnAdError(std::string_view m) override { heard.push_back("error " + std::string(m)); }
  void OnAdStarted(std::string_view p) override { heard.push_back("started " + std::string(p)); }
  // Skipped and failed videos arrive through this callback too, so the result is part of the line.
  void OnAdFinished(std::string_view p, ShowResult r) override {
    heard.push_back("finished " + std::string(p) + " " + std::string(ShowResultName(r)));
  }
  // Empties the list while returning it, so each expectation covers just the callbacks since the
  // previous Take.
  Heard Take() { return std::exchange(heard, {}); }
  Heard heard;
};

// The placements that become ready after Initialize in windowed mode. SkipLevelReward is left out
// on purpose of the test that shows a placement which is not ready.
const std::vector<std::string> kWindowPlacements = {"GetGems", "InterstitialOnWin"};

// The stand-in installed behind pd::VideoAds with one listener, and the event log on.
class VideoAdsTest : public ::testing::Test {
 protected:
  using Mode = LocalVideoAds::Mode;

  // The log is switched on because several tests compare recorded calls. The installed service is
  // a member of the fixture, so the pointer given to Install is valid only as long as the fixture
  // lives.
  void SetUp() override {
    engine::EventLog::SetEnabled(true);
    Install<VideoAds>(&ads_);
    VideoAds::Installed().AddListener(listener_, life_);
  }
  void TearDown() override { test_support::ResetRunState(); }
  void UseMode(Mode mode) {
    ads_.Reset(mode, kWindowPlacements);
    VideoAds::Installed().AddListener(listener_, life_);
  }

  // Members are destroyed in reverse order: the life token ends first, then the listener it stands
  // for, and the service last.
  LocalVideoAds ads_;
  RecordingListener listener_;
  LifeToken life_;
};

// Show and EndVideo change OnScreen at once but only queue their callbacks. Pump then delivers
// them in the order they happened, started before finished. In this mode a video can be shown
// without Initialize and without being ready.
TEST_F(VideoAdsTest, EveryEndingReachesTheListenerAtTheNextPump) {
  const struct {
    ShowResult result;
    const char* heard;
  } cases[] = {
      {ShowResult::Finished, "finished GetGems finished"},
      {ShowResult::Skipped, "finished GetGems skipped"},
      {ShowResult::Failed, "finished GetGems failed"},
  };
  for (const auto& c : cases) {
    VideoAds::Installed().Show("GetGems");
    EXPECT_EQ(ads_.OnScreen(), "GetGems");
    ads_.EndVideo(c.result);
    EXPECT_FALSE(ads_.OnScreen());
    EXPECT_TRUE(listener_.heard.empty()) << "nothing is heard inside the calls";
    ads_.Pump();
    EXPECT_EQ(listener_.Take(), (Heard{"started GetGems", c.heard}));
  }
  // The loop ended its last video, so nothing is on screen and there is nothing to end.
  EXPECT_THROW(ads_.EndVideo(ShowResult::Finished), std::logic_error);
}

TEST_F(VideoAdsTest, ReadyAndErrorsComeFromTheProtocolHeadless) {
  VideoAds::Installed().Initialize("1234567");
  // Initialize alone makes no placement ready in this mode; MakeReady has to name each one.
  EXPECT_FALSE(VideoAds::Installed().IsReady("HSAdReward"));
  ads_.MakeReady("HSAdReward");
  // IsReady answers from the new state before any Pump, while the ready callback still waits for
  // one.
  EXPECT_TRUE(VideoAds::Installed().IsReady("HSAdReward"));
  EXPECT_FALSE(VideoAds::Installed().IsReady("GetGems"));
  ads_.ReportError("no fill");
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), (Heard{"ready HSAdReward", "error no fill"}));
  ads_.Pump();
  EXPECT_TRUE(listener_.heard.empty()) << "heard once";
}

TEST_F(VideoAdsTest, EveryCallIsRecordedButQueriesAreNot) {
  // Drops events logged before this point, since the whole log is compared below.
  Drain();
  VideoAds::Installed().Initialize("1234567");
  (void)VideoAds::Installed().IsReady("GetGems");
  VideoAds::Installed().Show("InterstitialOnWin");
  // There are three calls but two entries, because IsReady leaves none. No Pump runs here, so the
  // entries are written when the call is made.
  const json expected = json::array({
      {{"kind", "service"}, {"service", "ads"}, {"call", "initialize"}, {"gameId", "1234567"}},
      {{"kind", "service"}, {"service", "ads"}, {"call", "show"}, {"placement", "InterstitialOnWin"}},
  });
  EXPECT_EQ(Drain(), expected);
}

// A refused Show is heard as an error followed by a failed finish, with no start, so code waiting
// for the end of its video still gets one. The running video is not disturbed. Errors share the
// queue with the other callbacks and keep the order of the calls.
TEST_F(VideoAdsTest, ABadGameIdAndASecondVideoComeBackAsErrors) {
  VideoAds::Installed().Initialize("12345");
  VideoAds::Installed().Show("GetGems");
  VideoAds::Installed().Show("GetMoreCF");
  ads_.Pump();
  EXPECT_EQ(listener_.Take(),
            (Heard{"error video ads: the game id \"12345\" is not 7 decimal digits", "started GetGems",
                   "error video ads: cannot show GetMoreCF: the video of GetGems is still on screen",
                   "finished GetMoreCF failed"}));
  EXPECT_EQ(ads_.OnScreen(), "GetGems");
}

TEST_F(VideoAdsTest, AListenerHearsOnceAndNothingAfterItsOwnerIsGone) {
  // SetUp has already added this listener; the second registration must not make it hear "ready
  // GetGems" twice.
  VideoAds::Installed().AddListener(listener_, life_);
  auto gone = std::make_unique<RecordingListener>();  // freed below: ASan catches a late call
  auto goneLife = std::make_unique<LifeToken>();
  VideoAds::Installed().AddListener(*gone, *goneLife);
  ads_.MakeReady("GetGems");
  // The token ends while a callback is already queued, and before the listener it guards is freed.
  // The pump must check the token at delivery, not when the event was queued.
  goneLife.reset();
  gone.reset();
  RecordingListener late;
  LifeToken lateLife;
  // Added after GetGems became ready, yet it hears of it, because the receivers are chosen when
  // Pump runs.
  VideoAds::Installed().AddListener(late, lateLife);
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), Heard{"ready GetGems"});
  EXPECT_EQ(late.Take(), Heard{"ready GetGems"}) << "listeners alive at the pump hear what is due";
}

TEST_F(VideoAdsTest, AWindowsVideoPlaysForTwoRealSecondsThenFinishes) {
  UseMode(Mode::Windowed);
  // In windowed mode a video needs an initialised service, unlike in the scripted mode above.
  VideoAds::Installed().Show("GetGems");
  ads_.Pump();
  EXPECT_EQ(listener_.Take(),
            (Heard{"error video ads: cannot show GetGems: the service is not initialised", "finished GetGems failed"}));

  // Initialize makes the placements given to Reset ready, in the order of that list.
  VideoAds::Installed().Initialize("1234567");
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), (Heard{"ready GetGems", "ready InterstitialOnWin"}));
  EXPECT_TRUE(VideoAds::Installed().IsReady("InterstitialOnWin"));

  VideoAds::Installed().Show("GetGems");
  // 1.9 s is short of the 2 s a video lasts, so only the start is heard. The next 0.2 s brings it
  // to 2.1 s and ends it.
  ads_.Advance(1.9f);
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), Heard{"started GetGems"});
  ads_.Advance(0.2f);
  // The video leaves the screen inside Advance; its finish, and the placement being ready again,
  // are heard at the following Pump.
  EXPECT_FALSE(ads_.OnScreen());
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), (Heard{"finished GetGems finished", "ready GetGems"}));

  VideoAds::Installed().Show("SkipLevelReward");
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), (Heard{"error video ads: cannot show SkipLevelReward: the placement is not ready",
                                     "finished SkipLevelReward failed"}));
}

TEST_F(VideoAdsTest, AThrowingListenerIsLoggedAndTheOthersStillHear) {
  struct Throwing : VideoAdsListener {
    void OnAdReady(std::string_view) override { throw std::runtime_error("bad button"); }
  } throwing;
  LifeToken throwingLife;
  // Reset clears the fixture's registration so that the throwing listener can be added first. An
  // exception that escaped the delivery would then keep listener_ from hearing anything.
  ads_.Reset(Mode::Scripted);
  VideoAds::Installed().AddListener(throwing, throwingLife);
  VideoAds::Installed().AddListener(listener_, life_);
  ads_.MakeReady("GetGems");
  // Drained after MakeReady, so that the log holds just what Pump writes: one error line carrying
  // the exception's text.
  Drain();
  ads_.Pump();
  EXPECT_EQ(listener_.Take(), Heard{"ready GetGems"});
  EXPECT_EQ(Drain(),
            json::array({{{"kind", "log"}, {"level", "error"}, {"text", "video ads: a listener failed: bad button"}}}));
}

// Uses no fixture and counts on no service being installed when it runs. Show logs the single
// warning; IsReady answers false without logging, which is why exactly one event is expected.
TEST(VideoAdsFacade, WithoutAServiceCallsAreDroppedWithAWarning) {
  engine::EventLog::SetEnabled(true);
  Drain();
  VideoAds::Installed().Show("GetGems");
  EXPECT_FALSE(VideoAds::Installed().IsReady("GetGems"));
  const json events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["text"], "video ads: Show(GetGems) dropped: no video ad service is installed");
  // No TearDown does this here, so the log is switched off by hand.
  engine::EventLog::SetEnabled(false);
}

TEST(AdsCommands, BadWordsSayWhatWasExpected) {
  LocalVideoAds ads;
  const struct {
    std::vector<std::string> words;
    const char* says;
  } cases[] = {
      {{}, "ads: expected ready PLACEMENT, finish, skip, fail or error TEXT"},
      {{"ready"}, "ads ready: expected one PLACEMENT, got 0 words after 'ready'"},
      {{"finish", "now"}, "ads finish: expected nothing more"},
      {{"error"}, "expected the error's TEXT"},
      {{"skip"}, "no video is on screen"},
      {{"close"}, "got 'close'"},
  };
  for (const auto& c : cases) {
    try {
      RunAdsCommand(ads, c.words);
      // Reached only when the command did not throw; ADD_FAILURE records this and lets the
      // remaining cases run.
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.words);
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The protocol's words reach the stand-in that WireServices installed, and the services
// system delivers what happened at the start of a frame.
TEST(AdsWiring, TheProtocolDrivesTheInstalledStandIn) {
  app::WireServices(true);
  const app::ServiceCommand* ads = app::FindServiceCommand("ads");
  // An assertion rather than an expectation, because the pointer is dereferenced from here on.
  ASSERT_NE(ads, nullptr);
  RecordingListener listener;
  LifeToken life;
  // Registered after WireServices, because wiring drops the listeners, as the restart below shows.
  VideoAds::Installed().AddListener(listener, life);

  (*ads)({"ready", "GetMoreBallsOnGameLost"});
  EXPECT_TRUE(VideoAds::Installed().IsReady("GetMoreBallsOnGameLost"));
  VideoAds::Installed().Show("GetMoreBallsOnGameLost");
  (*ads)({"skip"});
  VideoAds::Installed().Show("InterstitialAfterLoosing");
  (*ads)({"fail"});
  VideoAds::Installed().Show("GetGems");
  (*ads)({"finish"});
  (*ads)({"error", "network down"});
  (*ads)({"error", "no", "fill"});
  // The commands only queue callbacks. SampleInput is the step of the frame that delivers them, in
  // order, and the words after "error" are joined by single spaces, giving "error no fill".
  EXPECT_TRUE(listener.heard.empty());
  app::ServicesSystem().SampleInput();
  EXPECT_EQ(listener.Take(), (Heard{"ready GetMoreBallsOnGameLost", "started GetMoreBallsOnGameLost",
                                    "finished GetMoreBallsOnGameLost skipped", "started InterstitialAfterLoosing",
                                    "finished InterstitialAfterLoosing failed", "started GetGems",
                                    "finished GetGems finished", "error network down", "error no fill"}));
  app::ServicesSystem().Advance(0.0f, 5.0f);  // headless videos never end by themselves
  VideoAds::Installed().Show("GetGems");
  // 5 s is longer than a windowed video's 2 s. The video must still be on screen, or the "finish"
  // after this would throw.
  app::ServicesSystem().Advance(0.0f, 5.0f);
  EXPECT_FALSE(VideoAds::Installed().IsReady("GetGems"));
  (*ads)({"finish"});

  // The finished GetGems video still has callbacks queued, and the listener is still alive.
  // Hearing nothing below proves that wiring again discards both the queue and the registration.
  app::WireServices(true);  // a restart: listeners, readiness and what is due are gone
  EXPECT_FALSE(VideoAds::Installed().IsReady("GetMoreBallsOnGameLost"));
  app::ServicesSystem().SampleInput();
  EXPECT_TRUE(listener.heard.empty());
  // Leaves no service installed for tests that expect none.
  Install<VideoAds>(nullptr);
}

// A content folder of its own with one settings.json, restored afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::ContentFolder();
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("pd-settings-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    engine::SetContentFolder(folder_.string());
    engine::EventLog::SetEnabled(true);
    Drain();
  }
  void TearDown() override {
    test_support::ResetRunState();
    // The earlier folder is set back before the temporary one is deleted, so the content folder
    // never points at a removed directory.
    engine::SetContentFolder(previous_);
    std::filesystem::remove_all(folder_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next read of a setting.
  void Write(const std::string& text) { std::ofstream(folder_ / "settings.json", std::ios::trunc) << text; }
  // Takes all events and returns the text of the last. An empty result therefore stands for
  // nothing logged since the previous call.
  std::string LastWarning() {
    const json events = Drain();
    return events.empty() ? "" : events.back().value("text", "");
  }

  std::string previous_;
  std::filesystem::path folder_;
};

TEST_F(SettingsTest, TextsAndListsAreReadAndEveryFaultFallsBackWithAWarning) {
  Write(R"({"videoAdGameId": "7654321", "list": ["a", "b"], "number": 5, "mixed": ["a", 1]})");
  EXPECT_EQ(Settings::Text("videoAdGameId", "0000000"), "7654321");
  EXPECT_EQ(Settings::TextList("list"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(LastWarning(), "");

  const std::string file = folder_.string() + "/settings.json";
  EXPECT_EQ(Settings::Text("missing", "dflt"), "dflt");
  EXPECT_EQ(LastWarning(), "settings: " + file + " has no \"missing\"; using \"dflt\"");
  EXPECT_EQ(Settings::Text("number", "dflt"), "dflt");
  EXPECT_EQ(LastWarning(), "settings: \"number\" in " + file + " should be a text, not 5; using \"dflt\"");
  EXPECT_EQ(Settings::TextList("number"), std::vector<std::string>{});
  EXPECT_EQ(LastWarning(),
            "settings: \"number\" in " + file + " should be a list of texts, not 5; using an empty list");

  // The file is replaced without any reload call, so a read must notice the new content. Only the
  // start of the warning is compared, as the rest is the parser's wording.
  Write("{broken");
  EXPECT_EQ(Settings::Text("videoAdGameId", "dflt"), "dflt");
  EXPECT_NE(LastWarning().find("settings: settings.json: byte"), std::string::npos);
  std::filesystem::remove(folder_ / "settings.json");
  EXPECT_EQ(Settings::Text("videoAdGameId", "dflt"), "dflt");
  EXPECT_EQ(LastWarning(), "settings: settings.json: cannot open " + file + "; using \"dflt\"");
}

// One bad entry names itself and only it is left out: a price typed as a number must not take
// every other product's price with it.
TEST_F(SettingsTest, AnEntryOfTheWrongKindIsNamedAndLeftOutAndTheOthersStay) {
  Write(R"({"mixed": ["a", 1, "b"], "prices": {"p10": "0,99 €", "p22": 199, "p100": "7,99 €"}})");
  const std::string file = folder_.string() + "/settings.json";
  EXPECT_EQ(Settings::TextList("mixed"), (std::vector<std::string>{"a", "b"}));
  // Items count from 0, so item 1 is the second entry, the number 1.
  EXPECT_EQ(LastWarning(), "settings: \"mixed\" in " + file + ": item 1 should be a text, not 1; left out");
  const std::map<std::string, std::string, std::less<>> prices = Settings::TextMap("prices");
  EXPECT_EQ(prices, (std::map<std::string, std::string, std::less<>>{{"p10", "0,99 €"}, {"p100", "7,99 €"}}));
  EXPECT_EQ(LastWarning(), "settings: \"prices\" in " + file + ": \"p22\" should be a text, not 199; left out");
}

// Read as every content file is: nested deeper than a scene may be, it is refused whole.
TEST_F(SettingsTest, AFileNestedDeeperThanASceneMayBeIsRefusedWithTheDepth) {
  // The brackets are balanced, so depth is the sole reason for refusal: 300 lists exceed the limit
  // of 256. The game id beside them is well formed but falls back too, because nothing of a
  // refused file is used.
  Write(R"({"videoAdGameId": "7654321", "deep": )" + std::string(300, '[') + std::string(300, ']') + "}");
  EXPECT_EQ(Settings::Text("videoAdGameId", "dflt"), "dflt");
  const std::string warning = LastWarning();
  EXPECT_NE(warning.find("nested more than 256 lists and objects deep"), std::string::npos) << warning;
  EXPECT_NE(warning.find("/deep/0/0/"), std::string::npos) << warning;
}

TEST_F(SettingsTest, TheShippedSettingsHoldTheGameIdAndEveryPlacement) {
  engine::SetContentFolder(PINDRELLE_CONTENT_DIR);
  const std::string gameId = Settings::Text("videoAdGameId", "");
  // Seven decimal digits is the form Initialize accepts; a shorter id is reported as an error in
  // the test of bad ids above.
  EXPECT_EQ(gameId.size(), 7u);
  EXPECT_EQ(gameId.find_first_not_of("0123456789"), std::string::npos) << gameId;
  const std::vector<std::string> placements = Settings::TextList("videoAdPlacements");
  for (const char* placement :
       {"GetMoreBallsOnGameLost", "GetMoreBallsInGameMenu", "SkipLevelReward", "BoostScoreOnWin", "HSAdReward",
        "GetMoreCF", "GetGems", "InterstitialAfterLoosing", "InterstitialOnRetry", "InterstitialOnWin"})
    EXPECT_NE(std::find(placements.begin(), placements.end(), placement), placements.end()) << placement;
  // No warning also means that the list was read whole, since an entry of the wrong kind would
  // have been named and left out.
  EXPECT_EQ(LastWarning(), "");
}

}  // namespace
}  // namespace pd::services
