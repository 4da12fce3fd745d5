/*
 * Keeps one set of local services for the process and connects it three ways: to the platform
 * facades the game calls, to the protocol's service commands, and to the engine's frame through
 * ServicesPump. WireServices resets five of the services for the run's mode, then installs all six
 * and registers commands for the five. Analytics is only installed: it has no reset, no command
 * and no pump here. All three routes go through Services(), so a command and the game act on the
 * same objects.
 */
#include "app/ServiceWiring.h"

#include "app/protocol/ServiceCommands.h"
#include "engine/core/World.h"
#include "platform/Settings.h"
#include "services/ads/AdsCommands.h"
#include "services/ads/LocalVideoAds.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/common/Installed.h"
#include "services/games/GamesCommands.h"
#include "services/games/LocalGamesService.h"
#include "services/purchases/LocalPurchasing.h"
#include "services/purchases/PurchasesCommands.h"
#include "services/review/LocalInAppReview.h"
#include "services/review/ReviewCommands.h"
#include "services/social/LocalSocialNetwork.h"
#include "services/social/SocialCommands.h"

namespace pd::app {
namespace {

using services::LocalGamesService;
using services::LocalInAppReview;
using services::LocalPurchasing;
using services::LocalSocialNetwork;
using services::LocalVideoAds;

// The stand-ins live for the whole process, so the platform facades never point at a gone one.
struct StandIns {
  LocalGamesService games;
  LocalVideoAds ads;
  LocalPurchasing purchases;
  LocalSocialNetwork social;
  LocalInAppReview review;
  services::LocalAnalyticsService analytics;
};

// The set is built on the first call and shared by every later one, so the pump, the commands and
// WireServices may reach it in any order.
StandIns& Services() {
  static StandIns standIns;
  return standIns;
}

// Holds no state of its own; each call looks the services up again, so a restart through
// WireServices needs no new pump.
class ServicesPump final : public engine::EngineSystem {
 public:
  // A service added to StandIns that completes work later needs its own Pump line here, or its
  // completions are not delivered by this system.
  void SampleInput() override {
    Services().games.Pump();
    Services().ads.Pump();
    Services().purchases.Pump();
    Services().social.Pump();
    Services().review.Pump();
  }
  // Only the ads are given time, and it is the real delta; the first one is ignored, so the ads'
  // clock does not depend on it.
  void Advance(float, float realDelta) override { Services().ads.Advance(realDelta); }
};

}  // namespace

void WireServices(bool headless, const std::filesystem::path& dataFolder) {
  StandIns& s = Services();
  // An empty folder must stay an empty path: joining the file name to it would give a bare
  // relative name, and so a file in the working directory.
  const std::filesystem::path unfinishedPurchases =
      dataFolder.empty() ? std::filesystem::path() : dataFolder / "store-unfinished-purchases.json";
  // The mode is fixed here until the next WireServices. Settings are read during the call, so they
  // must already hold the run's values.
  if (headless) {
    s.games.Reset(LocalGamesService::Mode::Scripted);
    s.ads.Reset(LocalVideoAds::Mode::Scripted);
    s.purchases.Reset(LocalPurchasing::Mode::Scripted, Settings::TextMap("productPrices"),
                      Settings::TextMap("productTitles"), unfinishedPurchases);
    s.social.Reset(LocalSocialNetwork::Mode::Scripted);
    s.review.Reset(LocalInAppReview::Mode::Scripted);
  } else {
    s.games.Reset(LocalGamesService::Mode::Windowed);
    // The windowed ads alone also take the placement list from the settings; the scripted ones are
    // reset without it.
    s.ads.Reset(LocalVideoAds::Mode::Windowed, Settings::TextList("videoAdPlacements"));
    s.purchases.Reset(LocalPurchasing::Mode::Windowed, Settings::TextMap("productPrices"),
                      Settings::TextMap("productTitles"), unfinishedPurchases);
    s.social.Reset(LocalSocialNetwork::Mode::Windowed);
    s.review.Reset(LocalInAppReview::Mode::Windowed);
  }
  // These point into the one static set, so calling again after a restart installs the same
  // addresses. Each service is reset before it is installed.
  services::Install<GamesService>(&s.games);
  services::Install<VideoAds>(&s.ads);
  services::Install<Purchasing>(&s.purchases);
  services::Install<SocialNetwork>(&s.social);
  services::Install<InAppReview>(&s.review);
  services::Install<Analytics>(&s.analytics);
  // The handlers capture nothing and ask Services() when they run, so they stay valid however long
  // the registry keeps them.
  RegisterServiceCommand(
      "games", [](const std::vector<std::string>& words) { services::RunGamesCommand(Services().games, words); });
  RegisterServiceCommand("ads",
                         [](const std::vector<std::string>& words) { services::RunAdsCommand(Services().ads, words); });
  RegisterServiceCommand("purchases", [](const std::vector<std::string>& words) {
    services::RunPurchasesCommand(Services().purchases, words);
  });
  RegisterServiceCommand(
      "social", [](const std::vector<std::string>& words) { services::RunSocialCommand(Services().social, words); });
  RegisterServiceCommand(
      "review", [](const std::vector<std::string>& words) { services::RunReviewCommand(Services().review, words); });
}

// Returns the same pump on every call; the static owns it, so the caller must not delete it.
engine::EngineSystem& ServicesSystem() {
  static ServicesPump pump;
  return pump;
}

}  // namespace pd::app
