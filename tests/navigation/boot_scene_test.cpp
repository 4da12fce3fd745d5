// The boot scene: the daily reward and its 1..7 cycle over calendar dates, the terms box on
// a launch that has not accepted them, the silent sign-in, and the way to the menu.
#include <vector>

#include "NavigationWorld.h"
#include "platform/Prefs.h"

namespace navigation_test {
namespace {

using pindrelle::LoadingSceneManagerScript;

class BootSceneTest : public NavigationWorld {
 protected:
  LoadingSceneManagerScript& Script() { return Get<LoadingSceneManagerScript>("Boot"); }
  /// One launch of the game on a date: the boot scene loads and its first frame runs.
  void LaunchOn(int year, int month, int day) {
    pd::engine::SetClockOverride({year, month, day, 10, 0, 0});
    Load(kBoot);
    Frames(1);
  }
  std::string CoverState(int day) {
    return Get<pd::Animator>("Canvas/Reward/Cover" + std::to_string(day)).CurrentState();
  }
};

TEST_F(BootSceneTest, AFirstLaunchGrantsOneGemShowsTheTermsAfterOneSecondAndTheMenuTwoSecondsAfterAccepting) {
  Load(kBoot);
  Frames(1);
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1);
  EXPECT_EQ(pd::Prefs::GetInt("DailyRewardAmount"), 2);
  EXPECT_EQ((std::vector<int>{pd::Prefs::GetInt("DayOfReward"), pd::Prefs::GetInt("MonthOfReward"),
                              pd::Prefs::GetInt("YearOfReward")}),
            (std::vector<int>{1, 6, 2024}));
  EXPECT_TRUE(At("Canvas/Reward").ActiveSelf());
  EXPECT_EQ(CoverState(1), "Revealed");
  EXPECT_EQ(CoverState(2), "Covered");
  const Recorded launch = Drain();
  ASSERT_EQ(launch.Names(), (std::vector<std::string>{"RewardGained"}));
  EXPECT_EQ(launch.analytics[0]["params"], (nlohmann::json{{"DailyRewardAmount", 1}}));
  ASSERT_EQ(launch.services.size(), 1u);  // the silent sign-in; its answer is not awaited
  EXPECT_EQ(launch.services[0].value("call", ""), "signin");
  EXPECT_EQ(launch.services[0].value("silent", false), true);

  // The terms box: 1 s of game time after the start (the start ran in the first frame).
  Frames(58);
  EXPECT_FALSE(At("Canvas/Terms").ActiveSelf());
  Frames(2);
  EXPECT_TRUE(At("Canvas/Terms").ActiveSelf());
  Frames(300);  // nothing happens until the player accepts
  EXPECT_EQ(pd::Scenes::ActiveIndex(), kBoot);

  Drain();
  Script().AcceptAndPlay();
  EXPECT_EQ(pd::Prefs::GetInt("HasAcceptedTermsAndPrivacyPolica"), 1);
  EXPECT_EQ(Drain().Names(), (std::vector<std::string>{"privacyAccepted"}));
  Frames(1);
  EXPECT_EQ(Get<pd::Animator>("Canvas/Terms").CurrentState(), "Hidden");
  // 2 s of game time, then the background load's few frames.
  const int frames = FramesUntilScene(kMenu);
  EXPECT_GE(frames, 120);
  EXPECT_LE(frames, 132);
}

TEST_F(BootSceneTest, ALaterLaunchTheSameDayGrantsNothingAndReachesTheMenuAboutTwoSecondsAfterStart) {
  pd::Prefs::SetInt("HasAcceptedTermsAndPrivacyPolica", 1);
  LaunchOn(2024, 6, 1);
  Drain();
  Load(kBoot);  // the second launch of the day
  const int frames = FramesUntilScene(kMenu);
  EXPECT_GE(frames, 120);
  EXPECT_LE(frames, 132);
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1);
  EXPECT_EQ(pd::Prefs::GetInt("DailyRewardAmount"), 2);
  EXPECT_TRUE(Drain().Names().empty());
}

TEST_F(BootSceneTest, TheTermsBoxNeverShowsOnceAccepted) {
  pd::Prefs::SetInt("HasAcceptedTermsAndPrivacyPolica", 1);
  Load(kBoot);
  for (int i = 0; i < 110; ++i) {
    Frames(1);
    ASSERT_FALSE(At("Canvas/Terms").ActiveSelf()) << "frame " << i;
  }
  EXPECT_TRUE(Script()._hasAccepted);
  EXPECT_FALSE(Script().termsAndPolicyAnimator);
  Script().AcceptAndPlay();  // without the box's animator it only sets the flag
  EXPECT_TRUE(Script()._hasAccepted);
}

TEST_F(BootSceneTest, SevenNewDatesGiveOneToSevenGemsAndTheEighthOneAgainMissedDaysCountingAsNew) {
  const std::vector<int> days{1, 2, 3, 5, 9, 20, 28, 29};  // gaps do not reset the cycle
  const std::vector<int> gems{1, 2, 3, 4, 5, 6, 7, 1};
  int total = 0;
  for (size_t i = 0; i < days.size(); ++i) {
    LaunchOn(2024, 7, days[i]);
    total += gems[i];
    EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), total) << "launch " << i + 1;
    EXPECT_EQ(CoverState(gems[i]), "Revealed") << "launch " << i + 1;
    const Recorded launch = Drain();
    ASSERT_EQ(launch.Names(), (std::vector<std::string>{"RewardGained"})) << "launch " << i + 1;
    EXPECT_EQ(launch.analytics[0]["params"]["DailyRewardAmount"], gems[i]);
    if (i == 6) {
      EXPECT_EQ(pd::Prefs::GetInt("DailyRewardAmount"), 1);
    }
  }
}

TEST_F(BootSceneTest, AnyOtherDateIsANewDayAClockSetBackIncludedAndAYearLaterTheSameDayToo) {
  LaunchOn(2024, 6, 10);
  LaunchOn(2024, 6, 9);  // set back one day
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1 + 2);
  LaunchOn(2025, 6, 9);  // same day and month, another year
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1 + 2 + 3);
  LaunchOn(2025, 6, 9);
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1 + 2 + 3);
  EXPECT_FALSE(At("Canvas/Reward").ActiveSelf());  // no reward, no box
}

TEST_F(BootSceneTest, TheTwoLinksOpenThePagesOfTheBuildSettings) {
  Load(kBoot);
  Frames(1);
  Drain();
  Script().GoToTermsAndAgreement();
  Script().GoToPrivacyPolicy();
  EXPECT_EQ(Drain().urls, (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy"}));
}

TEST_F(BootSceneTest, WithoutAStoreInstallNoAnalyticsEventIsSent) {
  pd::engine::SetStoreInstall(false);
  Load(kBoot);
  Frames(1);
  Script().AcceptAndPlay();
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 1);
  EXPECT_TRUE(Drain().analytics.empty());
}

}  // namespace
}  // namespace navigation_test
