// The main menu's buttons: scene changes behind the curtain after their game-time delays,
// quitting, the settings panel, the progress reset, their analytics, and the values the
// menu restores when it starts.
#include <functional>
#include <vector>

#include "NavigationWorld.h"
#include "platform/Prefs.h"

namespace navigation_test {
namespace {

using pindrelle::MenuButtons;

class MenuTest : public NavigationWorld {
 protected:
  // Every test begins with a menu that has already started, so its start has stored its values and
  // sent its events. Tests that look at the start itself load the menu again.
  void SetUp() override {
    NavigationWorld::SetUp();
    Load(kMenu);
    Frames(1);
  }
  MenuButtons& Buttons() { return Get<MenuButtons>("Menu"); }
};

// The delays are 1.2 s (72 frames) for play and upgrades and 1.15 s (69 frames) for menu. The menu
// case loads the scene that is already active, so it is the activation that is awaited, not a
// change of scene index.
TEST_F(MenuTest, EachNavigationButtonClosesTheCurtainClicksAndLoadsItsSceneAfterItsGameTimeDelay) {
  struct Case {
    const char* button;
    void (MenuButtons::*press)();
    Scene scene;
    int frames;  // the delay in frames of 1/60 s
    const char* event;
  };
  const std::vector<Case> cases{
      {"play", &MenuButtons::PlayButton, kLevelSelect, 72, "playButton"},
      {"upgrades", &MenuButtons::UpgradesButton, kUpgradeSelect, 72, "upgradeButton"},
      {"menu", &MenuButtons::MenuButton, kMenu, 69, "menuButton"},
  };
  MakeSoundManager();
  for (const Case& c : cases) {
    Load(kMenu);
    Frames(1);
    // Drops the gameStarted event of this load, which would otherwise stand before the button's
    // event.
    Drain();
    (Buttons().*c.press)();
    EXPECT_TRUE(CurtainGroup().blocksRaycasts) << c.button;
    const Recorded pressed = Drain();
    EXPECT_EQ(pressed.sounds, (std::vector<std::string>{"buttonClick"})) << c.button;
    EXPECT_EQ(pressed.Names(), (std::vector<std::string>{c.event})) << c.button;
    const auto [frames, scene] = FramesUntilActivation();
    EXPECT_EQ(scene, pd::Scenes::NameAt(c.scene)) << c.button;
    EXPECT_NEAR(frames, c.frames, 1) << c.button;
  }
}

// The parameters are built once, at the start. Five seconds (300 frames) pass before the press,
// yet the whole set must equal that of gameStarted, so a value read afresh at the press would fail
// here.
TEST_F(MenuTest, ThePlaytimeOfAButtonEventIsTheOneTakenWhenTheMenuStarted) {
  Drain();
  Load(kMenu);
  Frames(1);
  const Recorded started = Drain();
  ASSERT_EQ(started.Names(), (std::vector<std::string>{"gameStarted"}));
  const nlohmann::json params = started.analytics[0]["params"];
  EXPECT_EQ(params["sceneName"], "Menu");
  EXPECT_TRUE(params["numberOfSessions"].is_number_integer());
  Frames(300);
  Buttons().PlayButton();
  const Recorded pressed = Drain();
  ASSERT_EQ(pressed.Names(), (std::vector<std::string>{"playButton"}));
  EXPECT_EQ(pressed.analytics[0]["params"], params);
}

TEST_F(MenuTest, AtTimeScaleZeroThePlayButtonsWaitDoesNotRunOut) {
  pd::Time::SetTimeScale(0.0f);
  Buttons().PlayButton();
  // 300 frames are over four times the button's usual 72, so a wait on real time would have left
  // the menu by now.
  Frames(300);
  EXPECT_EQ(pd::Scenes::ActiveIndex(), kMenu);
}

TEST_F(MenuTest, TheExitButtonQuitsAtOnceAndQuittingIsReported) {
  Drain();
  Buttons().ExitButton();
  EXPECT_TRUE(pd::engine::QuitRequested());
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  // The request alone does not end the test, so the quit message is sent by hand. Leaving through
  // the button therefore reports both events, in this order.
  world.BroadcastQuit();
  EXPECT_EQ(Drain().Names(), (std::vector<std::string>{"quitButton", "gameClosedWithoutButton"}));
}

TEST_F(MenuTest, GoingToTheBackgroundAndComingBackAreReportedAlike) {
  Drain();
  world.BroadcastPause(true);
  world.BroadcastPause(false);
  EXPECT_EQ(Drain().Names(), (std::vector<std::string>{"gameWasMinimized", "gameWasMinimized"}));
}

TEST_F(MenuTest, OpeningTheSettingsTwiceLeavesThemOpenAndReportsTwice) {
  MakeSoundManager();
  // The sound manager was made after SetUp ran the menu's first frame, so it gets a frame of its
  // own before the first press.
  Frames(1);
  Drain();
  // Opening sets the panel active and is no toggle, and closing works the same way. A repeated
  // press changes nothing on screen but still clicks and reports, hence four sounds and four
  // events.
  Buttons().OpenSettingsButton();
  Buttons().OpenSettingsButton();
  EXPECT_TRUE(At("Canvas/Settings").ActiveSelf());
  Buttons().CloseSettingsButton();
  EXPECT_FALSE(At("Canvas/Settings").ActiveSelf());
  Buttons().CloseSettingsButton();
  EXPECT_FALSE(At("Canvas/Settings").ActiveSelf());
  const Recorded pressed = Drain();
  EXPECT_EQ(pressed.Names(), (std::vector<std::string>{"openSettingsButton", "openSettingsButton",
                                                       "closeSettingsButton", "closeSettingsButton"}));
  EXPECT_EQ(pressed.sounds.size(), 4u);
  // Parameters may be absent or empty. The contains check has to come first, because operator[] on
  // a const json must not be given a missing key.
  EXPECT_FALSE(pressed.analytics[0].contains("params") && !pressed.analytics[0]["params"].empty());
}

TEST_F(MenuTest, TheMenuOwnsTheFirstColourRestoresNormalSpeedAndStartsTheVideoAds) {
  // Set before the load, so that the 1 read below can only come from the menu's start.
  pd::Time::SetTimeScale(0.0f);
  Drain();
  Load(kMenu);
  Frames(1);
  EXPECT_EQ(pd::Prefs::GetInt("SelectableColor0(Clone)"), 1);
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Get<pindrelle::MustHaveParameterValues>("Menu").gameId, "7654321");
  // The start may record other service calls too, so the list is searched for the ads call and
  // neither its position nor the total is fixed.
  bool initialised = false;
  for (const nlohmann::json& call : Drain().services)
    if (call.value("service", "") == "ads" && call.value("call", "") == "initialize") initialised = true;
  EXPECT_TRUE(initialised);
}

TEST_F(MenuTest, ResettingErasesEveryStoredValue) {
  pd::Prefs::SetInt("GemAmount", 30);
  pd::Prefs::SetString("ShowAds", "false");
  Buttons().ReserPrefs();
  EXPECT_FALSE(pd::Prefs::HasKey("GemAmount"));
  EXPECT_FALSE(pd::Prefs::HasKey("ShowAds"));
  // The menu's start in SetUp stored this key, so the reset also removes what the menu wrote
  // itself, and nothing puts it back during the call.
  EXPECT_FALSE(pd::Prefs::HasKey("SelectableColor0(Clone)"));
}

TEST_F(MenuTest, WithoutACrossPromotionManagerItsButtonOnlyWarns) {
  Drain();
  Buttons().OpenCrossPromotion();
  const Recorded pressed = Drain();
  ASSERT_EQ(pressed.logs.size(), 1u);
  EXPECT_NE(pressed.logs[0].find("no cross-promotion manager"), std::string::npos);
}

}  // namespace
}  // namespace navigation_test
