// The money-bonus and free-gems video buttons over the video service's stand-in: each pays
// only for a finished video of its own placement, and a button that is gone hears nothing.
#include <gtest/gtest.h>

#include "ads/GetCFRewardVideoAdImplementation.h"
#include "ads/GetGemsRewardVideoAdImplementation.h"
#include "common/StoredKeys.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "services/ads/LocalVideoAds.h"
#include "services/common/Installed.h"
#include "support/TestWorld.h"

namespace {

using pindrelle::GetCFRewardVideoAdImplementation;
using pindrelle::GetGemsRewardVideoAdImplementation;
using pindrelle::Read;

class RewardVideoButtonsTest : public test_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    pd::services::Install<pd::VideoAds>(&ads);
    LoadScene("Empty");
    pd::SceneObject& coinsButton = pd::CreateObject("Coins");
    coinsButton.AddComponent<pd::Button>();
    coins = &coinsButton.AddComponent<GetCFRewardVideoAdImplementation>();
    coins->bonusAmount = 100;
    pd::SceneObject& gemsButton = pd::CreateObject("Gems");
    gemsButton.AddComponent<pd::Button>();
    gems = &gemsButton.AddComponent<GetGemsRewardVideoAdImplementation>();
    gems->myButton = gemsButton.GetComponent<pd::Button>();
    gems->gemsAdded = 2;
    Frames(1);  // both start and listen
  }
  void TearDown() override {
    TestWorld::TearDown();
    pd::services::Install<pd::VideoAds>(nullptr);
  }
  /// The video on screen ends; the listeners hear it at the next pump.
  void End(pd::ShowResult result) {
    ads.EndVideo(result);
    ads.Pump();
  }

  pd::services::LocalVideoAds ads;
  GetCFRewardVideoAdImplementation* coins = nullptr;
  GetGemsRewardVideoAdImplementation* gems = nullptr;
};

TEST_F(RewardVideoButtonsTest, AFinishedVideoOfAnotherPlacementPaysNoPendingBonus) {
  coins->ShowRewardedVideoForCF();
  End(pd::ShowResult::Skipped);
  gems->ShowRewardedVideoForGems();
  End(pd::ShowResult::Finished);
  EXPECT_EQ(Read(pindrelle::kPlayerCurrentMoney), 0) << "the skipped bonus stays unpaid";
  EXPECT_EQ(Read(pindrelle::kGemAmount), 2);
  EXPECT_TRUE(coins->willGetCF) << "and still pending for its own placement";
  coins->ShowRewardedVideoForCF();
  End(pd::ShowResult::Finished);
  EXPECT_EQ(Read(pindrelle::kPlayerCurrentMoney), 100);
  EXPECT_EQ(Read(pindrelle::kGemAmount), 2) << "the gems were paid once";
}

TEST_F(RewardVideoButtonsTest, AButtonGoneWithItsObjectHearsNoLaterVideo) {
  coins->ShowRewardedVideoForCF();
  pd::Destroy(coins->Object());
  Frames(1);
  End(pd::ShowResult::Finished);
  EXPECT_EQ(Read(pindrelle::kPlayerCurrentMoney), 0);
}

}  // namespace
