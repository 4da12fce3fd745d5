// The loading curtain: its input block for 2.5 s of game time after the scene starts, closing
// (a new tip, the "Close" trigger, touches stopped at once) and the tip carried across loads.
#include <set>

#include "NavigationWorld.h"

namespace navigation_test {
namespace {

using pindrelle::LoadingScreen;
using pindrelle::LoadingScreenTipsManager;

class CurtainTest : public NavigationWorld {
 protected:
  LoadingScreen& Curtain() { return Get<LoadingScreen>("Curtain/LoadingScreen"); }
  pd::Button& Play() { return Get<pd::Button>("Canvas/Play"); }
  bool PlayIsClickable() { return !pd::engine::WhyNotClickable(Play().Object(), input.GetViewport()).has_value(); }
};

TEST_F(CurtainTest, TheCurtainTakesItsPartsAndLetsTouchesThroughAfterTwoAndAHalfSecondsOfGameTime) {
  Load(kMenu);
  Frames(1);
  EXPECT_EQ(Curtain().canvasGroup.Get(), &CurtainGroup());
  EXPECT_EQ(Curtain().loadingScreenAnimator.Get(), &Get<pd::Animator>("Curtain/LoadingScreen"));
  EXPECT_EQ(Curtain()._loadinScreenTipsManager.Get(), &Get<LoadingScreenTipsManager>("Curtain/LoadingScreen/Tips"));
  EXPECT_EQ(ShownTip(), 0);  // the first scene of a run shows tip 0

  Frames(148);
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  EXPECT_FALSE(PlayIsClickable());
  Frames(2);
  EXPECT_FALSE(CurtainGroup().blocksRaycasts);
  EXPECT_TRUE(PlayIsClickable());
}

TEST_F(CurtainTest, AtTimeScaleZeroTheInputBlockDoesNotRunOut) {
  Load(kMenu);
  Frames(1);  // the menu sets normal speed when it starts; a pause after that stops the clock
  pd::Time::SetTimeScale(0.0f);
  Frames(400);
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  pd::Time::SetTimeScale(1.0f);
  Frames(151);
  EXPECT_FALSE(CurtainGroup().blocksRaycasts);
}

TEST_F(CurtainTest, ClosingDrawsATipFiresCloseAndStopsTouchesOnTheSceneAtOnce) {
  Load(kMenu);
  Frames(160);
  ASSERT_TRUE(PlayIsClickable());
  Curtain().CLoseTheCurtain();
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  EXPECT_FALSE(PlayIsClickable());
  const pd::engine::ClickResult second = pd::engine::Click(Play().Object(), input);
  EXPECT_FALSE(second);
  EXPECT_NE(second.error.find("covered by 'Curtain/LoadingScreen'"), std::string::npos) << second.error;
  Frames(1);
  EXPECT_EQ(Get<pd::Animator>("Curtain/LoadingScreen").CurrentState(), "Closing");
  EXPECT_EQ(ShownTip(), LoadingScreenTipsManager::currentTip);
}

TEST_F(CurtainTest, EveryClosingDrawsAgainAndEveryTipCanComeUp) {
  Load(kMenu);
  Frames(1);
  std::set<int> drawn;
  for (int i = 0; i < 40; ++i) {
    Curtain().CLoseTheCurtain();
    ASSERT_EQ(ShownTip(), LoadingScreenTipsManager::currentTip) << "closing " << i;
    drawn.insert(LoadingScreenTipsManager::currentTip);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(CurtainTest, TheNextScenesCurtainOpensOnTheTipTheLastOneClosedOn) {
  Load(kMenu);
  Frames(1);
  for (int i = 0; i < 10 && LoadingScreenTipsManager::currentTip == 0; ++i) Curtain().CLoseTheCurtain();
  const int tip = LoadingScreenTipsManager::currentTip;
  ASSERT_NE(tip, 0) << "the draws never left tip 0";
  Load(kLevelSelect);
  Frames(1);
  EXPECT_EQ(ShownTip(), tip);
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
}

}  // namespace
}  // namespace navigation_test
