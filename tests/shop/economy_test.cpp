// The shop's arithmetic and the gem offer's dispatch: upgrade price ladders, the colour price
// table at its ends, the markers' rule over the stored prices, the colour number of a choice
// button, the two countdown texts, and the offer window's payment and dispatch to the reward
// operations, against a stand-in for the video rewards.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/StoredKeys.h"
#include "engine/device/ApplicationControl.h"
#include "engine/events/EventLog.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "playerdata/GemManager.h"
#include "playerdata/GemsOrLife.h"
#include "playerdata/NoAdsHandler.h"
#include "playerdata/RewardTimer.h"
#include "shop/ActionIndicatorManager.h"
#include "shop/BallUpgradesManager.h"
#include "shop/UpgradesList.h"
#include "shot/ChooseThisColor.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace shop_test {
namespace {

using pindrelle::GemManager;
using pindrelle::GemsOrLife;

// The price is the base times two to the power of the stage, so stage 0 costs the base itself and
// stage 10 of base 500 costs 500 * 1024 = 512000. Stage 11 is one more doubling, 500 * 2048 =
// 1024000, the figure a maxed upgrade shows.
TEST(UpgradePrice, DoublesFromTheBaseAndShowsTheTwelfthStepWhenMaxed) {
  struct Case {
    int base, stage, price;
  };
  for (const Case& c : std::vector<Case>{{500, 0, 500},
                                         {400, 0, 400},
                                         {600, 0, 600},
                                         {500, 1, 1000},
                                         {500, 10, 512000},
                                         {400, 10, 409600},
                                         {600, 10, 614400},
                                         {500, 11, 1024000},
                                         {400, 11, 819200},
                                         {600, 11, 1228800}})
    EXPECT_EQ(pindrelle::UpgradePrice(c.base, c.stage), c.price) << "base " << c.base << " stage " << c.stage;
}

// The number of colours owned is the index of the next price: one owned reads entry 1, 200, and
// seven owned read entry 7, 12800. An index past the end gives no value rather than a price,
// whether the table is full or short.
TEST(NextColorPrice, ReadsTheTableByColoursOwnedAndNothingPastTheEighth) {
  const std::vector<std::int32_t> table{0, 200, 400, 800, 1600, 3200, 6400, 12800};
  EXPECT_EQ(pindrelle::NextColorPrice(table, 1), 200);
  EXPECT_EQ(pindrelle::NextColorPrice(table, 7), 12800);
  EXPECT_EQ(pindrelle::NextColorPrice(table, 8), std::nullopt) << "all eight owned";
  EXPECT_EQ(pindrelle::NextColorPrice({0, 200}, 3), std::nullopt) << "a short table";
}

// The colour list's own table is the game's one price table: a price per colour, the first
// colour free, each next one twice the last, the stored first price its second entry.
TEST(NextColorPrice, TheColourListsTableHasAPricePerColourDoublingFromTheStoredFirstPrice) {
  const std::vector<std::int32_t> table = pindrelle::UpgradesList().colorPrice;
  // The size check must end the test on failure, because the lines below index the table.
  ASSERT_EQ(table.size(), static_cast<std::size_t>(pindrelle::kColourCount));
  EXPECT_EQ(table[0], 0);
  // Ties the table to the stored key's default, so that changing one without the other fails here.
  EXPECT_EQ(table[1], pindrelle::kCurrentColorPrice.defaultValue);
  for (std::size_t i = 2; i < table.size(); ++i) EXPECT_EQ(table[i], 2 * table[i - 1]) << "colour " << i;
}

// Spaces around the word and the number are tolerated. Zero is the answer when no number can be
// read, so it cannot also serve as a colour's number.
TEST(ColorNumberOfName, TakesTheNumberBetweenColorAndClone) {
  EXPECT_EQ(pindrelle::ColorNumberOfName("Color3(Clone)"), 3);
  EXPECT_EQ(pindrelle::ColorNumberOfName(" Color 7 (Clone)"), 7);
  EXPECT_EQ(pindrelle::ColorNumberOfName("ColorX(Clone)"), 0);
  EXPECT_EQ(pindrelle::ColorNumberOfName("Color"), 0);
}

// Midnight is counted in whole minutes: 10:30 is minute 630 of 1440, which leaves 810, or 13:30.
TEST(Countdowns, MidnightFromTheLocalClockAndAdFreeMinutesAndSeconds) {
  EXPECT_EQ(pindrelle::TimeLeftUntilMidnight(10, 30), "13:30");
  EXPECT_EQ(pindrelle::TimeLeftUntilMidnight(23, 59), "00:01");
  // A full day left wraps to 00:00 and does not read 24:00.
  EXPECT_EQ(pindrelle::TimeLeftUntilMidnight(0, 0), "00:00");
  EXPECT_EQ(pindrelle::CountdownLabel("13:30"), "in 13h 30m");
  EXPECT_EQ(pindrelle::CountdownLabel("00:31"), "in 00h 31m") << "hours and minutes, never read as seconds";
  EXPECT_EQ(pindrelle::AdFreeCountdown(600.0f), "10:00");
  // Fractions of a second are dropped, not rounded: 599.5 counts as 599, which is 9 * 60 + 59.
  EXPECT_EQ(pindrelle::AdFreeCountdown(599.5f), "09:59");
  // 3605 seconds are 60 minutes and 5 seconds; the hour is dropped from the text.
  EXPECT_EQ(pindrelle::AdFreeCountdown(3605.0f), "00:05") << "minutes within the hour";
  // A remainder just below zero must still read as zero, with no minus sign.
  EXPECT_EQ(pindrelle::AdFreeCountdown(-0.01f), "00:00");
}

/// Stands in for the video rewards: records each reward operation and what it was told.
class VideoAdsStandIn : public pd::BehaviourOf<VideoAdsStandIn> {
 public:
  // The offer window cannot know this test class, so the type name and the operation names in
  // Describe have to match the ones it dispatches to.
  static constexpr const char* kTypeName = "VideoAdImplementation";
  std::vector<std::string> calls;
  void HandleExtraBallOnPause(bool watchAd) { Record("HandleExtraBallOnPause", watchAd); }
  void HandleExtraBallOnLoss(bool watchAd) { Record("HandleExtraBallOnLoss", watchAd); }
  void SkipLevelOnLoss(bool watchAd) { Record("SkipLevelOnLoss", watchAd); }
  void BoostScoreOnWin(bool watchAd) { Record("BoostScoreOnWin", watchAd); }
  static void Describe(pd::Fields<VideoAdsStandIn>& f) {
    f.Operation("HandleExtraBallOnPause", &VideoAdsStandIn::HandleExtraBallOnPause)
        .Operation("HandleExtraBallOnLoss", &VideoAdsStandIn::HandleExtraBallOnLoss)
        .Operation("SkipLevelOnLoss", &VideoAdsStandIn::SkipLevelOnLoss)
        .Operation("BoostScoreOnWin", &VideoAdsStandIn::BoostScoreOnWin);
  }

 private:
  // The payment becomes part of the text, so comparing the whole list checks the operation, how it
  // was paid and that it ran once.
  void Record(const std::string& name, bool watchAd) { calls.push_back(name + (watchAd ? "(video)" : "(gems)")); }
};

class EconomyTest : public test_support::TestWorld {
 protected:
  // The event record has to be on for AnalyticsNames to find anything.
  EconomyTest() : TestWorld({.events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    pd::engine::SetStoreInstall(true);
    LoadScene("Empty");
  }
  void RegisterTypes() override {
    test_support::Register<VideoAdsStandIn, GemManager, GemsOrLife, pindrelle::ActionIndicatorManager>();
  }

  /// An offer window for a reward of `price` gems, with the video rewards and a gem display.
  GemsOrLife& MakeOffer(int price, bool withRewards = true) {
    // The object is made even without the rewards, so that case tests a missing component and not
    // a null adImplementation. The ads pointer is then left as it was.
    pd::SceneObject& rewards = pd::CreateObject("Panels");
    if (withRewards) ads = &rewards.AddComponent<VideoAdsStandIn>();
    window = &pd::CreateObject("OfferWindow");
    pd::CreateObject("Gems").AddComponent<GemManager>();
    auto& offer = pd::CreateObject("Rewards").AddComponent<GemsOrLife>();
    offer.adImplementation = &rewards;
    offer.optionToWatchAdOrSpendGems = window;
    offer.gemsToSpend = price;
    // One frame lets the new components start before a test calls them. Tests store GemAmount
    // before MakeOffer so that the gem display starts from it.
    Frames(1);
    return offer;
  }
  // Draining empties the record, so each call returns only the names logged since the last one.
  std::vector<std::string> AnalyticsNames() { return test_support::RecordedEvents::Drain().Texts("analytics", "name"); }

  VideoAdsStandIn* ads = nullptr;
  pd::SceneObject* window = nullptr;
};

TEST_F(EconomyTest, EachActionPaidWithExactGemsDispatchesItsRewardOperationWithoutAVideo) {
  struct Case {
    const char* action;
    const char* call;
  };
  // The action strings are matched as spelled, odd capitals included.
  for (const Case& c : std::vector<Case>{{"ExtraBAllOnPause", "HandleExtraBallOnPause(gems)"},
                                         {"ExtraBAllOnGameLost", "HandleExtraBallOnLoss(gems)"},
                                         {"SkipLevel", "SkipLevelOnLoss(gems)"},
                                         {"BoostScore", "BoostScoreOnWin(gems)"}}) {
    SCOPED_TRACE(c.action);
    // A fresh scene for each case keeps the previous offer, window and rewards from standing
    // beside the new ones.
    LoadScene("Empty");
    // Exactly the price: holding as many gems as the offer costs is enough.
    pd::Prefs::SetInt("GemAmount", 5);
    GemsOrLife& offer = MakeOffer(5);
    offer.AdButton(c.action);
    EXPECT_TRUE(window->ActiveSelf());
    // Throws away what was logged up to here, so the later check sees only what SpendGems reports.
    AnalyticsNames();
    offer.SpendGems();
    EXPECT_EQ(ads->calls, std::vector<std::string>{c.call});
    EXPECT_EQ(GemManager::gemAmount, 0);
    EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 0);
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_FALSE(offer.watchAd);
    // The attempt is logged before the outcome; a refused payment logs the attempt alone.
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"triedToSpendGemsForReward", "spentGemsForReward"}));
  }
}

TEST_F(EconomyTest, OneGemTooFewTakesNothingGrantsNothingAndKeepsTheWindow) {
  pd::Prefs::SetInt("GemAmount", 4);
  GemsOrLife& offer = MakeOffer(5);
  offer.AdButton("SkipLevel");
  AnalyticsNames();
  offer.SpendGems();
  EXPECT_TRUE(ads->calls.empty());
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 4);
  EXPECT_TRUE(window->ActiveSelf());
  EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"triedToSpendGemsForReward"});
}

// Fifty gems would cover the price of 5 ten times over, so an unchanged count shows that the video
// path does not charge.
TEST_F(EconomyTest, TheVideoChoiceDispatchesWithTheVideoAndTakesNoGems) {
  pd::Prefs::SetInt("GemAmount", 50);
  GemsOrLife& offer = MakeOffer(5);
  offer.AdButton("BoostScore");
  offer.WatchAd();
  EXPECT_EQ(ads->calls, std::vector<std::string>{"BoostScoreOnWin(video)"});
  EXPECT_EQ(GemManager::gemAmount, 50);
  EXPECT_FALSE(window->ActiveSelf());
  // The call was recorded with the video, so the flag was set for the dispatch and cleared after
  // it.
  EXPECT_FALSE(offer.watchAd);
}

// The gems suffice here, so only the missing component can stop the payment. It has to be noticed
// before any gems are taken.
TEST_F(EconomyTest, WithoutTheVideoRewardsInTheSceneNoGemsAreTakenForARewardThatCannotCome) {
  pd::Prefs::SetInt("GemAmount", 5);
  GemsOrLife& offer = MakeOffer(5, false);
  offer.AdButton("ExtraBAllOnPause");
  offer.SpendGems();
  EXPECT_EQ(pd::Prefs::GetInt("GemAmount"), 5);
  EXPECT_TRUE(window->ActiveSelf());
}

TEST_F(EconomyTest, MarkersLightForTheFirstColourPriceAndForAStoredMaxedPrice) {
  using pindrelle::AnyShopPriceAffordable;
  EXPECT_TRUE(AnyShopPriceAffordable(200)) << "the next colour's default price";
  EXPECT_FALSE(AnyShopPriceAffordable(199));
  // The largest integer puts the colour out of reach. Left at its default of 200, it would light
  // the markers at 399.
  pd::Prefs::SetInt("CurrentColorPrice", std::numeric_limits<std::int32_t>::max());  // every colour owned
  EXPECT_FALSE(AnyShopPriceAffordable(399));
  EXPECT_TRUE(AnyShopPriceAffordable(400)) << "bounces at its base price";
  // These are the stage 11 prices for bases 400, 500 and 600, such as 400 * 2048 = 819200. The
  // lowest of them now decides, so 800000 gems are too few.
  pd::Prefs::SetInt("BouncesPrice", 819200);
  pd::Prefs::SetInt("BouncinessPrice", 1024000);
  pd::Prefs::SetInt("SpeedPrice", 1228800);
  EXPECT_FALSE(AnyShopPriceAffordable(800000));
  EXPECT_TRUE(AnyShopPriceAffordable(819200)) << "a maxed upgrade takes part with its stored price";
}

}  // namespace
}  // namespace shop_test
