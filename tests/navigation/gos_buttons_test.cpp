// The end-of-level buttons: next level, shop and menu after 1.15 s of real time (a pause does
// not hold them), retry at normal speed after 1.15 s of game time, more balls, and their
// unlocks and analytics.
#include <vector>

#include "NavigationWorld.h"
#include "platform/Prefs.h"

namespace navigation_test {
namespace {

using pindrelle::GOSButtons;

// Each test enters a level, presses a button through its method and reads what the press recorded.
// The component is fetched from the lost panel, yet its methods work from any level state, so no
// test has to lose first.
class GOSButtonsTest : public NavigationWorld {
 protected:
  /// Plays a level for a moment: its panels and buttons have started.
  void EnterLevel(Scene level) {
    // The 45 frames let the level's objects start, and the drain comes last so that a later Drain
    // holds only what the press itself caused.
    Load(level);
    Frames(45);
    Drain();
  }
  GOSButtons& Buttons() { return Get<GOSButtons>("Canvas/Lost"); }
};

TEST_F(GOSButtonsTest, TheButtonsFindTheirLevelAndTakeItsName) {
  EnterLevel(kLevel2);
  EXPECT_EQ(Buttons().loadingScreen.Get(), &Get<pindrelle::LoadingScreen>("Curtain/LoadingScreen"));
  EXPECT_EQ(Buttons().playerStats.Get(), &Get<pindrelle::PlayerStats>("GameController"));
  EXPECT_EQ(Buttons().levelName, "Level2");
  EXPECT_EQ(Buttons().analyticsDataToSend.at("LevelName"), pd::AnalyticsValue("Level2"));
  // Only the type is checked, a whole number, because the value depends on when the test runs.
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(Buttons().analyticsDataToSend.at("Time").Get()));
}

TEST_F(GOSButtonsTest, SceneChangesWaitOnePointOneFiveSecondsOfRealTimeEvenWhilePaused) {
  struct Case {
    const char* button;
    void (GOSButtons::*press)();
    Scene from;
    Scene to;
    std::vector<std::string> events;
  };
  // The last level leads on to the final scene, and the shop press is expected to send no event at
  // all.
  const std::vector<Case> cases{
      {"next level", &GOSButtons::NextLevelButton, kLevel1, kLevel2, {"nextLevelButtonWasClicked"}},
      {"next after the last level", &GOSButtons::NextLevelButton, kLevel3, kFinal, {"nextLevelButtonWasClicked"}},
      {"shop", &GOSButtons::LoadStore, kLevel2, kUpgradeSelect, {}},
      {"menu", &GOSButtons::MenuButton, kLevel2, kMenu, {"levelQuit"}},  // the standard event
  };
  // Made once for all cases, so it has to outlive the level load of each one.
  MakeSoundManager();
  for (const Case& c : cases) {
    EnterLevel(c.from);
    // With game time stopped, a wait counted in game time would never end, so reaching the scene
    // shows that the wait runs on real time.
    pd::Time::SetTimeScale(0.0f);
    (Buttons().*c.press)();
    EXPECT_TRUE(CurtainGroup().blocksRaycasts) << c.button;
    const Recorded pressed = Drain();
    EXPECT_EQ(pressed.sounds, (std::vector<std::string>{"buttonClick"})) << c.button;
    EXPECT_EQ(pressed.Names(), c.events) << c.button;
    // 1.15 s of real time, then a held background load that is let through.
    const auto [frames, scene] = FramesUntilActivation();
    EXPECT_EQ(scene, pd::Scenes::NameAt(c.to)) << c.button;
    // 1.15 s at 60 frames a second is 69 frames; the nine above that leave room for the background
    // load.
    EXPECT_GE(frames, 69) << c.button;
    EXPECT_LE(frames, 78) << c.button;
    // The time scale is global and would otherwise carry over into the next case's EnterLevel.
    pd::Time::SetTimeScale(1.0f);
  }
}

TEST_F(GOSButtonsTest, TheNextLevelButtonUnlocksTheLevelOfItsBuildIndexMinusThree) {
  EnterLevel(kLevel2);
  Buttons().NextLevelButton();
  EXPECT_EQ(pd::Prefs::GetInt("Level2Lock"), 1);
  // HasKey shows that nothing was written for level 3, not even a 0.
  EXPECT_FALSE(pd::Prefs::HasKey("Level3Lock"));
  const Recorded pressed = Drain();
  ASSERT_EQ(pressed.analytics.size(), 1u);
  EXPECT_EQ(pressed.analytics[0]["params"]["LevelName"], "Level2");
}

TEST_F(GOSButtonsTest, RetryRestoresNormalSpeedFirstAndReloadsAfterOnePointOneFiveSeconds) {
  // Both scales would betray a wait begun before the reset: at 4 it would end after about 69 / 4 =
  // 17 frames, at 0 never.
  for (const float scale : {4.0f, 0.0f}) {
    EnterLevel(kLevel2);
    pd::Time::SetTimeScale(scale);
    Buttons().RetryButton();
    EXPECT_EQ(pd::Time::TimeScale(), 1.0f) << scale;
    EXPECT_TRUE(CurtainGroup().blocksRaycasts) << scale;
    EXPECT_EQ(Drain().Names(), (std::vector<std::string>{"retryWasClicked"})) << scale;
    const auto [frames, scene] = FramesUntilActivation();
    EXPECT_EQ(scene, "Level2") << scale;
    EXPECT_GE(frames, 69) << scale;
    EXPECT_LE(frames, 78) << scale;
  }
}

TEST_F(GOSButtonsTest, MoreBallsHidesTheLostAndPausedPanelsResumesAtNormalSpeedAndTheIconsFollow) {
  MakeSoundManager();
  EnterLevel(kLevel1);
  pindrelle::PlayerStats& stats = Get<pindrelle::PlayerStats>("GameController");
  stats.UseBalls(3);
  Get<pindrelle::BallCounter>("Canvas/Counter").UpdateBallCount();
  Frames(1);
  ASSERT_EQ(At("Canvas/Counter").Children().size(), 0u);
  pd::Time::SetTimeScale(0.0f);
  Buttons().GetMoreBalls();
  // The panels are hidden by being moved to x = 2000, so their position is checked and not their
  // active state.
  EXPECT_EQ(At("Canvas/Lost").GetTransform().LocalPosition(), (pd::Vec3{2000, 0, 0}));
  EXPECT_EQ(At("Canvas/Paused").GetTransform().LocalPosition(), (pd::Vec3{2000, 0, 0}));
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_EQ(stats.currentNumberOfBalls(), 2);  // extraBalls
  // The test does not call UpdateBallCount again here; the two icons must come from GetMoreBalls
  // itself.
  Frames(1);
  EXPECT_EQ(At("Canvas/Counter").Children().size(), 2u);
  EXPECT_EQ(Drain().sounds, (std::vector<std::string>{"buttonClick"}));
}

}  // namespace
}  // namespace navigation_test
