// The stand-ins of the purchase service, the social network SDK and the store's review flow:
// answers wait for the next pump, come once and oldest first, a gone listener hears nothing,
// and the protocol's words reach them or say what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/EventLog.h"
#include "platform/InAppReview.h"
#include "platform/Purchasing.h"
#include "platform/SocialNetwork.h"
#include "services/common/Installed.h"
#include "services/purchases/LocalPurchasing.h"
#include "services/purchases/PurchasesCommands.h"
#include "services/review/LocalInAppReview.h"
#include "services/review/ReviewCommands.h"
#include "services/social/LocalSocialNetwork.h"
#include "services/social/SocialCommands.h"

namespace pd::services {
namespace {

// Writes down what the purchase service told it, as "initialized", "purchase ID" …
class Shop final : public PurchasingListener {
 public:
  void OnInitialized() override { heard.push_back("initialized"); }
  void OnInitializeFailed(InitializationFailureReason reason) override {
    heard.push_back("init failed " + std::string(InitializationFailureReasonName(reason)));
  }
  // What this returns decides the purchase's fate: Complete finishes it, while Pending leaves it
  // with the store, which hands it over again after a later set-up. The id is kept in a separate
  // list, so heard stays easy to compare.
  PurchaseProcessingResult OnProcessPurchase(const Product& product) override {
    heard.push_back("purchase " + product.id);
    transactions.push_back(product.transactionID);
    return answer;
  }
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
    heard.push_back("failed " + product.id + " " + std::string(PurchaseFailureReasonName(reason)));
  }
  std::vector<std::string> heard;
  std::vector<std::string> transactions;
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  // Handed to the service together with the listener. It ends with the Shop, and that is how the
  // service knows not to call a listener that is gone.
  LifeToken life;
};

// A folder of this test run's own, so runs side by side never share the stand-in's file.
std::filesystem::path OwnFolder(const std::string& prefix) {
  // The random number only sets the names apart; the caller creates the folder and removes it.
  return std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
}

class StoreServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EventLog::SetEnabled(true);
    Install<Purchasing>(&purchases);
    Install<SocialNetwork>(&social);
    Install<InAppReview>(&review);
  }
  void TearDown() override {
    Install<Purchasing>(nullptr);
    Install<SocialNetwork>(nullptr);
    Install<InAppReview>(nullptr);
    engine::EventLog::SetEnabled(false);
  }
  // Only asks for the set-up. The service stays uninitialised until the protocol's init word
  // answers, and the shop hears of it at the pump after that. The shop must be a named object,
  // since the service keeps its address.
  void InitializeShop(Shop& shop) {
    Purchasing::Installed().Initialize(
        PurchasingModule::Standard,
        {{"basic_package_10", ProductType::Consumable}, {"special_bundle_ads", ProductType::NonConsumable}}, shop,
        shop.life);
  }

  // Only one of the two products has a price here, so the other one shows "?".
  LocalPurchasing purchases{LocalPurchasing::Mode::Scripted, {{"basic_package_10", "0,99 €"}}};
  LocalSocialNetwork social;
  LocalInAppReview review;
};

TEST_F(StoreServicesTest, PurchasesAreAnsweredAtTheNextPumpAndUnknownOrUnavailableProductsFail) {
  Shop shop;
  InitializeShop(shop);
  EXPECT_FALSE(Purchasing::Installed().IsInitialized());
  RunPurchasesCommand(purchases, {"init", "ok"});
  EXPECT_TRUE(shop.heard.empty()) << "never inside the call";
  purchases.Pump();
  EXPECT_EQ(shop.heard, std::vector<std::string>{"initialized"});
  ASSERT_TRUE(Purchasing::Installed().FindProduct("basic_package_10"));
  EXPECT_EQ(Purchasing::Installed().FindProduct("basic_package_10")->localizedPriceString, "0,99 €");
  EXPECT_EQ(Purchasing::Installed().FindProduct("special_bundle_ads")->localizedPriceString, "?");
  EXPECT_FALSE(Purchasing::Installed().FindProduct("basic_package_99"));

  Purchasing::Installed().InitiatePurchase("basic_package_10");
  Purchasing::Installed().InitiatePurchase("basic_package_10");  // the first is still pending
  // Made unavailable after the set-up, so the product is known and its purchase still fails
  // without waiting for a word.
  RunPurchasesCommand(purchases, {"available", "special_bundle_ads", "false"});
  Purchasing::Installed().InitiatePurchase("special_bundle_ads");
  RunPurchasesCommand(purchases, {"complete", "basic_package_10"});
  // This product is neither in the catalogue nor asked for by the game, and the listener is still
  // given it.
  RunPurchasesCommand(purchases, {"complete", "gift_of_the_store"});  // the store brings one by itself
  shop.heard.clear();
  purchases.Pump();
  // The order is that in which the outcomes were decided. Both refusals came during
  // InitiatePurchase, before the complete words, so they are heard first even though the completed
  // purchase was requested before them.
  EXPECT_EQ(shop.heard, (std::vector<std::string>{"failed basic_package_10 ExistingPurchasePending",
                                                  "failed special_bundle_ads ProductUnavailable",
                                                  "purchase basic_package_10", "purchase gift_of_the_store"}));
  // The two error types tell the cases apart: UserCancelled is a real reason but no purchase is
  // waiting for it, which is a logic_error, while "Bored" is no reason at all and gives
  // invalid_argument.
  EXPECT_THROW(RunPurchasesCommand(purchases, {"fail", "basic_package_10", "UserCancelled"}), std::logic_error);
  EXPECT_THROW(RunPurchasesCommand(purchases, {"fail", "basic_package_10", "Bored"}), std::invalid_argument);
  EXPECT_THROW(RunPurchasesCommand(purchases, {"init", "ok"}), std::logic_error) << "nothing is being set up";
}

TEST_F(StoreServicesTest, AFailedSetUpLeavesTheServiceUninitialisedAndAGoneShopHearsNothing) {
  {
    Shop shop;
    InitializeShop(shop);
    RunPurchasesCommand(purchases, {"init", "fail", "AppNotKnown"});
    purchases.Pump();
    EXPECT_EQ(shop.heard, std::vector<std::string>{"init failed AppNotKnown"});
    EXPECT_FALSE(Purchasing::Installed().IsInitialized());
    // A failed set-up may be tried again. This second one is left unanswered on purpose, so that
    // the shop is destroyed while the service still owes it an answer.
    InitializeShop(shop);
  }
  RunPurchasesCommand(purchases, {"init", "ok"});
  purchases.Pump();  // the shop went with its scene: the answer is dropped, not delivered
  Shop later;
  // The set-up succeeded with nobody listening, so the service is ready to sell. A listener that
  // joins now hears only what happens from here on and gets no late "initialized".
  Purchasing::Installed().SetListener(later, later.life);
  Purchasing::Installed().InitiatePurchase("basic_package_10");
  RunPurchasesCommand(purchases, {"fail", "basic_package_10", "UserCancelled"});
  purchases.Pump();
  EXPECT_EQ(later.heard, std::vector<std::string>{"failed basic_package_10 UserCancelled"});
}

// Like a real store: a paid purchase is the store's until the listener answers Complete; one
// left unfinished (a Pending answer, a kill, no listener) is handed again, under its id.
TEST_F(StoreServicesTest, APaidPurchaseIsKeptOnFileUntilFinishedAndHandedAgainAtTheNextSetUp) {
  const std::filesystem::path folder = OwnFolder("pindrelle-store-unfinished-");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "unfinished.json";
  std::filesystem::remove(file);
  // Reset is given the file here, so unfinished purchases are kept in it and read back by each
  // later Reset with the same path.
  purchases.Reset(LocalPurchasing::Mode::Scripted, {}, {}, file);
  {
    // This shop exists only to bring the service to the initialised state. It is gone at the
    // closing brace, so the purchase that follows has no listener.
    Shop gone;
    InitializeShop(gone);
    RunPurchasesCommand(purchases, {"init", "ok"});
    purchases.Pump();
  }
  RunPurchasesCommand(purchases, {"complete", "basic_package_10"});
  purchases.Pump();  // nobody listens: held, not dropped
  Shop shop;
  // With Pending, both purchases are delivered to this shop and still remain unfinished for the
  // next run.
  shop.answer = PurchaseProcessingResult::Pending;
  Purchasing::Installed().SetListener(shop, shop.life);
  RunPurchasesCommand(purchases, {"complete", "special_bundle_ads", "GPA.7-a"});
  purchases.Pump();
  EXPECT_EQ(shop.heard, (std::vector<std::string>{"purchase basic_package_10", "purchase special_bundle_ads"}));
  ASSERT_EQ(shop.transactions.size(), 2u);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the id begins with "local-".
  EXPECT_EQ(shop.transactions[0].rfind("local-", 0), 0u) << shop.transactions[0];
  EXPECT_EQ(shop.transactions[1], "GPA.7-a");

  purchases.Reset(LocalPurchasing::Mode::Scripted, {}, {}, file);  // a new run: both are still unfinished
  Shop next;
  InitializeShop(next);
  // Nothing may be handed over yet, although the file already lists two purchases.
  purchases.Pump();
  EXPECT_TRUE(next.heard.empty()) << "handed only once the set-up succeeds";
  RunPurchasesCommand(purchases, {"init", "ok"});
  purchases.Pump();
  EXPECT_EQ(next.heard,
            (std::vector<std::string>{"initialized", "purchase basic_package_10", "purchase special_bundle_ads"}));
  // The ids must be the same as in the earlier run, including the made-up one, so they are stored
  // with the purchase. A listener can use them to recognise a purchase it has seen before. This
  // shop answers Complete by default, which finishes both.
  EXPECT_EQ(next.transactions, shop.transactions);

  purchases.Reset(LocalPurchasing::Mode::Scripted, {}, {}, file);  // finished: never handed again
  Shop last;
  InitializeShop(last);
  RunPurchasesCommand(purchases, {"init", "ok"});
  purchases.Pump();
  EXPECT_EQ(last.heard, std::vector<std::string>{"initialized"});
  std::string left;
  // An empty JSON array shows that finished purchases are taken out of the file, not just skipped
  // when it is read.
  std::getline(std::ifstream(file), left);
  EXPECT_EQ(left, "[]") << "none is left unfinished";
  // A transaction id with a space in it is refused, and so is one of 65 characters below.
  EXPECT_THROW(RunPurchasesCommand(purchases, {"complete", "basic_package_10", "a b"}), std::invalid_argument);
  EXPECT_THROW(RunPurchasesCommand(purchases, {"complete", "basic_package_10", std::string(65, 'x')}),
               std::invalid_argument);
  std::filesystem::remove_all(folder);
}

TEST_F(StoreServicesTest, ADamagedListOfUnfinishedPurchasesIsMovedAsideAndHandsNothing) {
  const std::filesystem::path folder = OwnFolder("pindrelle-store-damaged-");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "unfinished.json";
  // The three kinds of damage are valid JSON with a wrong type, JSON cut off in the middle, and an
  // empty file.
  for (const char* damage : {"[{\"product\": 7}]", "{\"product\"", ""}) {
    SCOPED_TRACE(damage);
    // The copy moved aside in the previous round has to go, or the check below would pass without
    // this round having moved anything.
    std::filesystem::remove(folder / "unfinished.json.damaged");
    std::ofstream(file) << damage;
    purchases.Reset(LocalPurchasing::Mode::Scripted, {}, {}, file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(folder / "unfinished.json.damaged"));
    Shop shop;
    InitializeShop(shop);
    RunPurchasesCommand(purchases, {"init", "ok"});
    purchases.Pump();
    // The damage costs only the list: the set-up still succeeds and the shop hears nothing
    // besides.
    EXPECT_EQ(shop.heard, std::vector<std::string>{"initialized"});
  }
  std::filesystem::remove_all(folder);
}

TEST_F(StoreServicesTest, SharesAndTheSdkStartEndOnceWithTheOutcomeTheProtocolNames) {
  int started = 0;
  SocialNetwork::Installed().Initialize([&] { ++started; }, nullptr);
  RunSocialCommand(social, {"init", "fail"});
  social.Pump();
  // The callback tells that the start has ended, not that it worked. After a failed start it is
  // still called once, and IsInitialized is what shows the failure.
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(SocialNetwork::Installed().IsInitialized());

  std::vector<ShareOutcome> outcomes;
  // Each share is answered before the next one begins, so a single one is pending at a time, and
  // the outcomes line up with these words by index. The shares work although the SDK's start
  // failed above.
  for (const char* end : {"completed", "posted", "cancelled", "error"}) {
    SocialNetwork::Installed().ShareLink("https://store/app", "title", "text", "https://pic",
                                         [&](const ShareOutcome& outcome) { outcomes.push_back(outcome); });
    RunSocialCommand(social, {"share", end});
  }
  EXPECT_TRUE(outcomes.empty());
  social.Pump();
  ASSERT_EQ(outcomes.size(), 4u);
  // A plain "completed" is recognised by what is missing: no cancellation, no error and no post
  // id. Only "posted" adds an id.
  EXPECT_TRUE(!outcomes[0].cancelled && outcomes[0].error.empty() && outcomes[0].postId.empty());
  EXPECT_FALSE(outcomes[1].postId.empty());
  EXPECT_TRUE(outcomes[2].cancelled);
  EXPECT_FALSE(outcomes[3].error.empty());
  EXPECT_THROW(RunSocialCommand(social, {"share", "completed"}), std::logic_error);
  EXPECT_THROW(RunSocialCommand(social, {"share", "liked"}), std::invalid_argument);
}

TEST_F(StoreServicesTest, AGrantedReviewFlowGivesATicketAndErrorsComeBackByName) {
  std::vector<std::string> heard;
  InAppReview::Installed().RequestReviewFlow([&](std::optional<ReviewTicket> ticket, ReviewErrorCode error) {
    heard.push_back(std::string(ReviewErrorCodeName(error)) + (ticket ? " ticket" : " none"));
  });
  InAppReview::Installed().RequestReviewFlow([&](std::optional<ReviewTicket> ticket, ReviewErrorCode error) {
    heard.push_back(std::string(ReviewErrorCodeName(error)) + (ticket ? " ticket" : " none"));
  });
  // Neither answer says which request it means; the oldest takes the first one. A ticket comes
  // only with the ok, and the error arrives with an empty optional.
  RunReviewCommand(review, {"request", "ok"});
  RunReviewCommand(review, {"request", "ErrorRequestingFlow"});
  // The launch is accepted without a ticket, so the two halves of the flow can be tested apart.
  InAppReview::Installed().LaunchReviewFlow(
      std::nullopt, [&](ReviewErrorCode error) { heard.push_back(std::string(ReviewErrorCodeName(error))); });
  RunReviewCommand(review, {"launch", "PlayStoreNotFound"});
  review.Pump();
  EXPECT_EQ(heard, (std::vector<std::string>{"NoError ticket", "ErrorRequestingFlow none", "PlayStoreNotFound"}));
  EXPECT_THROW(RunReviewCommand(review, {"launch", "ok"}), std::logic_error);
  // NoError is a real code name, but the command takes only "ok" for success, so this is a bad
  // word and not a missing request.
  EXPECT_THROW(RunReviewCommand(review, {"request", "NoError"}), std::invalid_argument) << "ok says that";
}

// With none of them installed the game still runs: each call is dropped with a warning naming
// it, no answer ever comes, and the queries answer as an uninitialised service would.
TEST_F(StoreServicesTest, WithNothingInstalledCallsAreDroppedWithAWarningAndNothingAnswers) {
  Install<Purchasing>(nullptr);
  Install<SocialNetwork>(nullptr);
  Install<InAppReview>(nullptr);
  // Empties the log so that the list of warnings compared at the end starts with this test's
  // calls.
  engine::EventLog::Drain();
  Shop shop;
  InitializeShop(shop);
  Purchasing::Installed().InitiatePurchase("basic_package_10");
  bool answered = false;
  Purchasing::Installed().RestoreTransactions([&](bool) { answered = true; });
  SocialNetwork::Installed().Initialize([&] { answered = true; }, [&](bool) { answered = true; });
  SocialNetwork::Installed().ShareLink("u", "t", "d", "p", [&](const ShareOutcome&) { answered = true; });
  InAppReview::Installed().RequestReviewFlow([&](std::optional<ReviewTicket>, ReviewErrorCode) { answered = true; });
  purchases.Pump();
  social.Pump();
  review.Pump();

  EXPECT_FALSE(answered);
  EXPECT_TRUE(shop.heard.empty());
  EXPECT_FALSE(Purchasing::Installed().IsInitialized());
  EXPECT_FALSE(Purchasing::Installed().FindProduct("basic_package_10"));
  EXPECT_TRUE(Purchasing::Installed().Products().empty());
  EXPECT_FALSE(SocialNetwork::Installed().IsInitialized());
  std::vector<std::string> warnings;
  // The queries above add no warnings: the comparison below is exact and in call order, and it
  // names only the calls that asked for something.
  for (const auto& event : engine::EventLog::Drain())
    if (event.value("level", "") == "warning") warnings.push_back(event["text"]);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "purchases: Initialize dropped: no purchase service is installed",
                          "purchases: InitiatePurchase(basic_package_10) dropped: no purchase service is installed",
                          "purchases: RestoreTransactions dropped: no purchase service is installed",
                          "social network: Initialize dropped: no social network SDK is installed",
                          "social network: ShareLink dropped: no social network SDK is installed",
                          "review flow: RequestReviewFlow dropped: no review flow is installed",
                      }));
}

TEST_F(StoreServicesTest, TheWindowsRatingSheetShowsOnceARunAndLaterLaunchesEndAtOnceWithoutAnError) {
  review.Reset(LocalInAppReview::Mode::Windowed);
  std::vector<std::string> heard;
  // Pumps right after launching, so an answer that is ready at once is heard before the next
  // launch, and a launch that adds nothing to heard is one still waiting on the sheet.
  const auto launch = [&] {
    InAppReview::Installed().LaunchReviewFlow(
        std::nullopt, [&](ReviewErrorCode error) { heard.push_back(std::string(ReviewErrorCodeName(error))); });
    review.Pump();
  };
  launch();
  EXPECT_TRUE(heard.empty()) << "the first launch waits for the player's answer on the sheet";
  launch();
  launch();
  EXPECT_EQ(heard, (std::vector<std::string>{"NoError", "NoError"})) << "no second sheet this run";
  // The first launch was overtaken by the two later ones and is still pending, so this answer
  // brings the count from 2 to 3.
  review.EndLaunch(ReviewErrorCode::NoError);  // the player answers the one sheet
  review.Pump();
  EXPECT_EQ(heard.size(), 3u);

  review.Reset(LocalInAppReview::Mode::Windowed);  // a new run
  launch();
  // The count stays at 3 because this launch waits for the player again. Had the reset kept the
  // memory of the earlier sheet, it would have ended at once and made it 4.
  EXPECT_EQ(heard.size(), 3u) << "a new run shows the sheet again";
}

}  // namespace
}  // namespace pd::services
