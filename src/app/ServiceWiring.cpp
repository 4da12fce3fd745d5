#include "app/ServiceWiring.h"

#include "app/protocol/ServiceCommands.h"
#include "engine/core/World.h"
#include "platform/Settings.h"
#include "services/ads/AdsCommands.h"
#include "services/ads/LocalVideoAds.h"
#include "services/games/GamesCommands.h"
#include "services/games/LocalGamesService.h"

namespace pd::app {
namespace {

using services::LocalGamesService;
using services::LocalVideoAds;

// The stand-ins live for the whole process, so the platform facades never point at a gone one.
struct StandIns {
  LocalGamesService games;
  LocalVideoAds ads;
};

StandIns& Services() {
  static StandIns standIns;
  return standIns;
}

class ServicesPump final : public engine::EngineSystem {
 public:
  void SampleInput() override {
    Services().games.Pump();
    Services().ads.Pump();
  }
  void Advance(float, float realDelta) override { Services().ads.Advance(realDelta); }
};

}  // namespace

void WireServices(bool headless) {
  StandIns& s = Services();
  if (headless) {
    s.games.Reset(LocalGamesService::Mode::Scripted);
    s.ads.Reset(LocalVideoAds::Mode::Scripted);
  } else {
    s.games.Reset(LocalGamesService::Mode::Windowed);
    s.ads.Reset(LocalVideoAds::Mode::Windowed, Settings::TextList("videoAdPlacements"));
  }
  services::InstallGamesService(&s.games);
  services::InstallVideoAds(&s.ads);
  RegisterServiceCommand(
      "games", [](const std::vector<std::string>& words) { services::RunGamesCommand(Services().games, words); });
  RegisterServiceCommand("ads",
                         [](const std::vector<std::string>& words) { services::RunAdsCommand(Services().ads, words); });
}

engine::EngineSystem& ServicesSystem() {
  static ServicesPump pump;
  return pump;
}

}  // namespace pd::app
