// The level state: what a level's wake sets up, the ball counts, the loss and win flows with
// their time scales, panels and triggers, the money of a win, and the analytics events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/OnLossInterstitial.h"
#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "canvas/Points.h"
#include "common/StoredKeys.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/ApplicationControl.h"
#include "engine/events/EventLog.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneBuilder.h"
#include "level/HighScore.h"
#include "level/LevelWon.h"
#include "level/PlayerStats.h"
#include "platform/Animator.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "support/GameSound.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace level_test {
namespace {

using nlohmann::json;
using pindrelle::OnLossInterstitial;
using pindrelle::PlayerStats;

// Runs the PlayerStats of the LevelStage scene frame by frame and watches its effects: time scale,
// panels, animator states, stored values and recorded events. A frame is 1/60 s of real time, and
// the game time in it is that multiplied by the time scale. Frame counts are picked to fall just
// before and just after a due moment.
class PlayerStatsTest : public test_support::TestWorld {
 protected:
  PlayerStatsTest() : TestWorld({.animation = true, .audio = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    AddScenes({"LevelStage"});
    // Analytics events are sent only from a store install, so without this the event checks would
    // find nothing; one test turns it off again.
    pd::engine::SetStoreInstall(true);
    LoadScene("Empty");
    MakeSoundManager();
  }
  void RegisterTypes() override {
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterAudioTypes();
    test_support::Register<pindrelle::SoundManager, pindrelle::BallContorller, PlayerStats, OnLossInterstitial,
                           pindrelle::LevelWon, pindrelle::HighScore>();
  }

  static void MakeSoundManager() {
    using pindrelle::SoundManager;
    test_support::MakeSoundManager({{&SoundManager::soundOfDefeat, "Defeat"}, {&SoundManager::gotThreeGems, "Reward"}},
                                   false);
  }
  /// Loads the level and lets its panels come on (0.7 s of game time).
  PlayerStats& LoadLevel() {
    LoadScene("LevelStage");
    // 45 frames are 0.75 s, just past the last panel at 0.7 s. The reference returned belongs to
    // this load of the scene, so a test that loads again must take the new one.
    Frames(45);
    return Stats();
  }
  PlayerStats& Stats() { return Part<PlayerStats>("GameController"); }
  std::string StateOf(const std::string& panel) { return Part<pd::Animator>(panel).CurrentState(); }

  /// Events of one kind since the last drain ("sound": clip fields; "analytics": names).
  struct Recorded {
    std::vector<std::string> sounds;
    std::vector<json> analytics;
  };
  // Reading empties the record, so a result covers only what happened since the call before. Tests
  // drain once before the action they check, which drops the levelStart event of the load.
  static Recorded Drain() {
    const auto events = test_support::RecordedEvents::Drain();
    return {events.Texts("sound", "clip"), events.OfKind("analytics")};
  }
};

TEST_F(PlayerStatsTest, ALevelsWakeResetsTheLevelAndItsPanelsComeOnOneAfterAnother) {
  // High score, hits in a row and time scale are set before the load, with values unlike those of
  // a fresh level, so that the wake has something to read or reset.
  pd::Prefs::SetInt("LevelStageHS", 40);
  pindrelle::Points::hitsInARow = 5;
  pd::Time::SetTimeScale(0.5f);
  // Loaded without running a frame, unlike LoadLevel: the checks up to the panel steps see the
  // work of the wake alone.
  scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("LevelStage"));
  PlayerStats& stats = Stats();

  EXPECT_FALSE(stats.haveWon());
  EXPECT_FALSE(stats.haveLost());
  EXPECT_TRUE(Find("Panels/Popup").ActiveSelf());
  EXPECT_EQ(PlayerStats::currentLevelName, "LevelStage");
  EXPECT_EQ(stats._thisSceneHighScore, 40);
  EXPECT_EQ(pindrelle::Points::hitsInARow, 0);
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_EQ(stats.currentNumberOfBalls(), 3);
  EXPECT_EQ(stats.currentNumberOfBallsLeft(), 3);
  EXPECT_EQ(stats.lw, &Part<pindrelle::LevelWon>("Panels/Won")) << "found in the scene though its panel is inactive";
  EXPECT_EQ(stats.lossInterstitial, &Part<OnLossInterstitial>("GameController"));
  EXPECT_EQ(stats.victoryAnimator, Find("Panels/Won").GetComponent<pd::Animator>());
  const std::vector<json> analytics = Drain().analytics;
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["name"], "levelStart");
  EXPECT_EQ(analytics[0]["params"]["levelName"], "LevelStage");
  EXPECT_TRUE(analytics[0]["params"]["eventData"]["timeSinceStart"].is_number());

  // Game time: paused panel at 0.5 s, won panel 0.1 s later, lost panel 0.1 s after that.
  const std::vector<std::pair<int, std::vector<bool>>> steps = {
      {28, {false, false, false}}, {4, {true, false, false}}, {6, {true, true, false}}, {6, {true, true, true}}};
  // The frame counts add up: 28, 32, 38 and 44 frames are 0.47, 0.53, 0.63 and 0.73 s. The checks
  // lie before, between and after the due times 0.5, 0.6 and 0.7 s, so a panel that comes in the
  // wrong interval fails.
  for (const auto& [frames, active] : steps) {
    Frames(frames);
    EXPECT_EQ((std::vector<bool>{Find("Panels/Paused").ActiveSelf(), Find("Panels/Won").ActiveSelf(),
                                 Find("Panels/Lost").ActiveSelf()}),
              active)
        << "at game time " << pd::Time::GameTime();
  }
}

TEST_F(PlayerStatsTest, BallsAreCountedAtLaunchStopAndExtraBallReward) {
  PlayerStats& stats = LoadLevel();
  // Two counts are kept: balls still to launch and balls not yet stopped. A launch lowers only the
  // first, here from 3 to 0, and a stop only the second, from 3 to 2.
  for (int launch = 0; launch < 3; ++launch) stats.UseBalls(1);
  EXPECT_EQ(stats.currentNumberOfBalls(), 0);
  EXPECT_EQ(stats.currentNumberOfBallsLeft(), 3) << "launched balls still fly";
  stats.BallStopped();
  EXPECT_EQ(stats.currentNumberOfBallsLeft(), 2);
  stats.addBalls();  // extraBalls 2
  EXPECT_EQ(stats.currentNumberOfBalls(), 2);
  EXPECT_EQ(stats.currentNumberOfBallsLeft(), 3) << "one, whatever extraBalls is";
}

// Time scale 2 for 1 s of game time (half a second of real time), then the lost panel at
// (0, 0, 0) and its two triggers 2 s of game time apart.
TEST_F(PlayerStatsTest, ALossSpeedsUpThenShowsTheLostPanelAndItsTwoAnimations) {
  PlayerStats& stats = LoadLevel();
  Drain();
  pindrelle::BallContorller::canYouStartAiming = true;
  Find("LaunchPoint").GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
  ASSERT_EQ(OnLossInterstitial::numberOfTimesLost, 0);

  stats.GameOver();

  EXPECT_TRUE(stats.haveLost());
  EXPECT_FALSE(pindrelle::BallContorller::canYouStartAiming);
  EXPECT_FALSE(Find("Misc").ActiveSelf());
  EXPECT_EQ(Find("LaunchPoint").GetTransform().Position(), (pd::Vec3{100.0f, 100.0f, 0.0f})) << "the aim ended";
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 2.0f);
  EXPECT_GE(OnLossInterstitial::numberOfTimesLost, 1) << "the loss was counted as an interstitial occasion";
  const Recorded recorded = Drain();
  EXPECT_EQ(recorded.sounds, std::vector<std::string>{"soundOfDefeat"});
  ASSERT_EQ(recorded.analytics.size(), 1u);
  EXPECT_EQ(recorded.analytics[0]["name"], "levelFailed");

  Frames(28);  // 0.93 s of game time
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 2.0f);
  EXPECT_EQ(Find("Panels/Lost").GetTransform().LocalPosition(), (pd::Vec3{2000.0f, 0.0f, 0.0f}));
  // After 32 frames at scale 2, 1.07 s of game time have passed, so the 1 s wait is over and the
  // speed is normal again.
  Frames(4);
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Find("Panels/Lost").GetTransform().LocalPosition(), (pd::Vec3{}));
  EXPECT_EQ(StateOf("Panels/Lost"), "StartFirstAnimation");
  // The first trigger came at about frame 30, so the second is due 2 s, or 120 frames, later, at
  // about frame 150. The checks stand at frames 148 and 154.
  Frames(116);
  EXPECT_EQ(StateOf("Panels/Lost"), "StartFirstAnimation");
  Frames(6);
  EXPECT_EQ(StateOf("Panels/Lost"), "StartSecondAnimation");

  stats.GameWon();
  EXPECT_FALSE(stats.haveWon()) << "a win after a loss is ignored";
  EXPECT_EQ(pindrelle::Read(pindrelle::LevelHighScoreKey(0)), 0) << "no settlement: nothing stored";
}

// Time scale 4 for 1.5 s of real time, then the won panel and its two triggers; the money
// pays the score above the high score read at wake; a later loss is ignored.
TEST_F(PlayerStatsTest, AWinSpeedsUpSettlesAndPaysThenShowsTheWonPanel) {
  // Set before the load, because the payment uses the high score read at wake: 50 - 20 = 30, which
  // takes the money from 100 to 130.
  pd::Prefs::SetInt("LevelStageHS", 20);
  pd::Prefs::SetInt("PlayerCurrentMoney", 100);
  PlayerStats& stats = LoadLevel();
  Drain();
  stats.UseBalls(1);
  pindrelle::LevelScore::score = 50;

  stats.GameWon();

  EXPECT_TRUE(stats.haveWon());
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 4.0f);
  EXPECT_FALSE(Find("Misc").ActiveSelf());
  EXPECT_EQ(pindrelle::Read(pindrelle::LevelHighScoreKey(0)), 50) << "the settlement stored the score";
  EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), 130);
  const std::vector<json> analytics = Drain().analytics;
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["name"], "levelComplete");
  EXPECT_EQ(analytics[0]["params"]["eventData"]["BallsLeft"], 2);
  EXPECT_EQ(analytics[1]["name"], "LevelStage Completed");

  // This wait runs in real time, so the fourfold speed does not shorten it: 88 frames are 1.47 s
  // and 91 are 1.52 s, on either side of 1.5 s.
  Frames(88);  // 1.47 s of real time
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 4.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Find("Panels/Won").GetTransform().LocalPosition(), (pd::Vec3{}));
  EXPECT_EQ(StateOf("Panels/Won"), "ShowFirstAnimation");
  // Speed is normal again, so the second trigger is due 120 frames after about frame 90. The
  // checks stand at frames 209 and 213.
  Frames(118);
  EXPECT_EQ(StateOf("Panels/Won"), "ShowFirstAnimation");
  Frames(4);
  EXPECT_EQ(StateOf("Panels/Won"), "ShowSecondAnimation");

  stats.GameOver();
  EXPECT_FALSE(stats.haveLost()) << "a loss after a win is ignored";
  EXPECT_TRUE(Drain().sounds.empty());
}

TEST_F(PlayerStatsTest, AWinPaysTheScoreAboveTheHighScoreReadAtWake) {
  struct Case {
    int highScore, score, moneyBefore, moneyAfter;
  };
  // The payment is the score minus the high score, but not less than zero: 7 + 35 - 0 = 42 and 0 +
  // 26 - 20 = 6, while an equal or lower score leaves the 7 as it was.
  for (const Case& c : std::vector<Case>{{0, 35, 7, 42}, {20, 20, 7, 7}, {20, 10, 7, 7}, {20, 26, 0, 6}}) {
    SCOPED_TRACE(c.score);
    pd::Prefs::SetInt("LevelStageHS", c.highScore);
    pd::Prefs::SetInt("PlayerCurrentMoney", c.moneyBefore);
    // Each case loads the level anew, which makes the wake read this case's high score and clears
    // the win of the case before.
    PlayerStats& stats = LoadLevel();
    pd::Prefs::SetInt("LevelStageHS", 1000);  // the settlement stores the new best: not compared with
    pindrelle::LevelScore::score = c.score;
    stats.GameWon();
    EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), c.moneyAfter);
  }
}

TEST_F(PlayerStatsTest, MiscObjectsGemsAnimationAndApplicationEvents) {
  PlayerStats& stats = LoadLevel();
  Drain();
  stats.MoveMiscObjects();
  EXPECT_EQ(Find("Misc").GetTransform().Position(), (pd::Vec3{2001.0f, 2.0f, 0.0f}));
  stats.DeactivateMiscObjects();
  stats.ActivateMiscObjects();
  EXPECT_TRUE(Find("Misc").ActiveSelf());

  stats.GotGemsAnimationEffect();
  Frames(1);
  EXPECT_EQ(StateOf("Panels/Won"), "GotThreeGemsTrigger");
  EXPECT_EQ(Drain().sounds, std::vector<std::string>{"gotThreeGems"});

  stats.OnPause(true);
  stats.OnPause(false);
  stats.OnQuit();
  // The drain for the sound check also emptied the analytics, so these three come from the pause
  // and quit calls alone.
  const std::vector<json> analytics = Drain().analytics;
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0]["name"], "gameWasMinimized");
  EXPECT_EQ(analytics[1]["name"], "gameWasMaximized");
  EXPECT_EQ(analytics[2]["name"], "quitWithingLevelStage");
  EXPECT_TRUE(analytics[2]["params"]["timeSinceStart"].is_number());
}

TEST_F(PlayerStatsTest, NoAnalyticsLeaveAGameNotInstalledFromTheStore) {
  // Switched off before the load, so the levelStart event of the wake is covered too, along with
  // those of the loss, the pause and the quit.
  pd::engine::SetStoreInstall(false);
  PlayerStats& stats = LoadLevel();
  stats.GameOver();
  stats.OnPause(true);
  stats.OnQuit();
  EXPECT_TRUE(Drain().analytics.empty());
}

TEST_F(PlayerStatsTest, AWinWithoutASettlementLogsAWarningNamingTheLevelStateAndStillEnds) {
  PlayerStats& stats = LoadLevel();
  // Cleared after the load, since the wake finds the settlement by itself and would fill the field
  // again.
  stats.lw = nullptr;
  test_support::DrainLogLines();

  stats.GameWon();

  EXPECT_THAT(test_support::DrainLogLines(),
              testing::Contains(testing::HasSubstr("PlayerStats on GameController: no LevelWon to settle the win")));
  EXPECT_TRUE(stats.haveWon());
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 4.0f);
}

TEST_F(PlayerStatsTest, ALossWithoutAnInterstitialLogsAWarningNamingTheLevelStateAndStillEnds) {
  PlayerStats& stats = LoadLevel();
  // As with the settlement, the wake has already filled this field, so it can be cleared only now.
  stats.lossInterstitial = nullptr;
  test_support::DrainLogLines();

  stats.GameOver();

  EXPECT_THAT(test_support::DrainLogLines(),
              testing::Contains(testing::HasSubstr("PlayerStats on GameController: no OnLossInterstitial")));
  EXPECT_TRUE(stats.haveLost());
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 2.0f);
}

}  // namespace
}  // namespace level_test
