#pragma once
// A world over the tiny level tests/data/content/scenes/Level1.json for the win: physics,
// animation and audio systems, a sound manager, the games service and video ad stand-ins, the
// level state, the score, the endpoint, three stopped balls, a paint ball and a won panel.
// The won panel's LevelWon is added and wired here, and handed to the level state as its
// settlement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "canvas/ScoreCounter.h"
#include "effects/EnableObjectsOneByOne.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "level/HighScore.h"
#include "level/LevelWinPoint.h"
#include "level/LevelWon.h"
#include "level/PlayerStats.h"
#include "level/VictoryTextHandler.h"
#include "platform/GamesService.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/VideoAds.h"
#include "platform/World.h"
#include "playerdata/NoAdsHandler.h"
#include "services/ads/LocalVideoAds.h"
#include "services/common/Installed.h"
#include "services/games/LocalGamesService.h"
#include "shot/BallMotor.h"
#include "shot/ExplosionBallParticleMotor.h"
#include "support/GameSound.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace level_test {

inline constexpr double kFrame = 1.0 / 60.0;

class WinTestWorld : public test_support::TestWorld {
 protected:
  WinTestWorld() : TestWorld({.physics = true, .animation = true, .audio = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    AddScenes({"Level1"});
    pd::engine::SeedRandom(11);
    games.Reset(pd::services::LocalGamesService::Mode::Scripted);
    ads.Reset(pd::services::LocalVideoAds::Mode::Scripted);
    pd::services::Install<pd::GamesService>(&games);
    pd::services::Install<pd::VideoAds>(&ads);
    LoadScene("Empty");
    MakeSoundManager();
  }

  void RegisterTypes() override {
    RegisterEngineTypes(true);
    test_support::Register<pindrelle::SoundManager, pindrelle::PlayerStats, pindrelle::LevelScore,
                           pindrelle::ScoreCounter, pindrelle::BallMotor, pindrelle::ExplosionBallParticleMotor,
                           pindrelle::LevelWinPoint, pindrelle::HighScore, pindrelle::VictoryTextHandler,
                           pindrelle::NoAdsHandler, pindrelle::EnableObjectsOneByOne>();
  }

  /// A run-wide sound manager with its three channels (it survives the level loads).
  static void MakeSoundManager() {
    test_support::MakeSoundManager({{&pindrelle::SoundManager::soundOfVictory, "Victory"}}, true);
  }

  /// Loads Level1 with its settlement on the won panel and lets the level start.
  void LoadLevel() {
    LoadScene("Level1");
    AddSettlement();
    Frames(1);
  }
  void AddSettlement() {
    pd::SceneObject& panel = Find("Canvas/Won");
    auto& won = panel.AddComponent<pindrelle::LevelWon>();
    won.textOfScore = &Part<pd::Text>("Canvas/Won/Headline");
    won.basePoints = &Part<pd::Text>("Canvas/Won/Base");
    won.bonusPoints = &Part<pd::Text>("Canvas/Won/Bonus");
    won.totalPoints = &Part<pd::Text>("Canvas/Won/Total");
    won.bounsCoinAmount = &Part<pd::Text>("Canvas/Won/Coins");
    won.getGemsAdBtnObject = &Find("Canvas/Won/GemsOffer");
    won.backgroundImage = &Part<pd::SpriteRenderer>("Backdrop");
    won.buttonColorImage = &Part<pd::Image>("Canvas/Won/Switch");
    Stats().lw = &won;
  }

  pindrelle::PlayerStats& Stats() { return Part<pindrelle::PlayerStats>("GameController"); }
  pindrelle::LevelWinPoint& Endpoint() { return Part<pindrelle::LevelWinPoint>("Endpoint"); }
  pindrelle::LevelWon& Won() { return Part<pindrelle::LevelWon>("Canvas/Won"); }
  std::string TextOf(const std::string& path) { return Part<pd::Text>(path).text; }

  /// The win as a ball touching the endpoint brings it, without the physics.
  void TouchEndpoint() { Endpoint().OnContactBegin(pd::Contact2D{}); }

  /// What was recorded since the last drain, sorted by kind.
  struct Recorded {
    std::vector<nlohmann::json> sounds;
    std::vector<nlohmann::json> services;  ///< games service and video ad calls
    std::vector<nlohmann::json> logs;
  };
  static Recorded Drain() {
    const auto events = test_support::RecordedEvents::Drain();
    return {events.OfKind("sound"), events.OfKind("service"), events.OfKind("log")};
  }
  /// The interstitials asked of the video ad service in these events.
  static int InterstitialsIn(const Recorded& recorded) {
    int shown = 0;
    for (const nlohmann::json& call : recorded.services)
      if (call.value("call", "") == "show" && call.value("placement", "") == "InterstitialOnWin") ++shown;
    return shown;
  }
  /// The score reports among these events.
  static std::vector<nlohmann::json> ReportsIn(const Recorded& recorded) {
    std::vector<nlohmann::json> reports;
    for (const nlohmann::json& call : recorded.services)
      if (call.value("service", "") == "games" && call.value("call", "") == "report") reports.push_back(call);
    return reports;
  }
  /// The texts of the log lines among these events.
  static std::vector<std::string> LogTexts(const Recorded& recorded) {
    std::vector<std::string> texts;
    for (const nlohmann::json& line : recorded.logs) texts.push_back(line.value("text", ""));
    return texts;
  }

  pd::services::LocalGamesService games;
  pd::services::LocalVideoAds ads;
};

}  // namespace level_test
