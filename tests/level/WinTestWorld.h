#pragma once
// A world over the tiny level tests/data/content/scenes/Level1.json for the win: physics,
// animation and audio systems, a sound manager, the games service and video ad stand-ins, the
// level state, the score, the endpoint, three stopped balls, a paint ball and a won panel.
//
// The level's LevelWon is added here rather than named in the scene file: the level-state
// tests of this executable register a stand-in under that type name, and in one process the
// type registered first is the one scene files get.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "canvas/LevelScore.h"
#include "canvas/ScoreCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "level/HighScore.h"
#include "level/LevelWinPoint.h"
#include "level/LevelWon.h"
#include "level/PlayerStats.h"
#include "level/VictoryTextHandler.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "playerdata/NoAdsHandler.h"
#include "services/ads/LocalVideoAds.h"
#include "services/ads/VideoAdsImpl.h"
#include "services/games/GamesServiceImpl.h"
#include "services/games/LocalGamesService.h"
#include "shot/BallMotor.h"
#include "shot/ExplosionBallParticleMotor.h"

namespace level_test {

inline constexpr double kFrame = 1.0 / 60.0;

class WinTestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
    pd::engine::BuildList list = pd::engine::BuildList::Load();
    list.scenes.push_back("Level1");
    pd::engine::InstallBuildList(list);
    pd::engine::InstallPrefs(nullptr);
    RegisterTypes();
    pd::ResetStatics();
    pd::engine::ClearControllerCache();
    pd::engine::SeedRandom(11);
    pd::engine::SetStoreInstall(false);
    pd::engine::EventLog::SetEnabled(true);
    games.Reset(pd::services::LocalGamesService::Mode::Scripted);
    ads.Reset(pd::services::LocalVideoAds::Mode::Scripted);
    pd::services::InstallGamesService(&games);
    pd::services::InstallVideoAds(&ads);
    world.AddSystem(&physics);
    world.AddSystem(&animation);
    world.AddSystem(&audio);
    scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("Empty"));
    MakeSoundManager();
  }
  void TearDown() override {
    pd::services::InstallGamesService(nullptr);
    pd::services::InstallVideoAds(nullptr);
    pd::engine::EventLog::SetEnabled(false);
    pd::engine::TemplateStore::Instance().Clear();
    pd::Time::SetTimeScale(1.0f);
  }

  static void RegisterTypes() {
    pd::engine::RegisterPhysicsTypes();
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterAudioTypes();
    pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::PlayerStats>());
    pd::RegisterType(pd::TypeOf<pindrelle::LevelScore>());
    pd::RegisterType(pd::TypeOf<pindrelle::ScoreCounter>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallMotor>());
    pd::RegisterType(pd::TypeOf<pindrelle::ExplosionBallParticleMotor>());
    pd::RegisterType(pd::TypeOf<pindrelle::LevelWinPoint>());
    pd::RegisterType(pd::TypeOf<pindrelle::HighScore>());
    pd::RegisterType(pd::TypeOf<pindrelle::VictoryTextHandler>());
    pd::RegisterType(pd::TypeOf<pindrelle::NoAdsHandler>());
  }

  /// A run-wide sound manager with its three channels (it survives the level loads).
  static void MakeSoundManager() {
    pd::SceneObject& sound = pd::CreateObject("Sound");
    for (int channel = 0; channel < 3; ++channel) sound.AddComponent<pd::AudioSource>();
    auto& manager = sound.AddComponent<pindrelle::SoundManager>();
    manager.soundOfVictory = pd::AudioClip::Named("Victory");
    pd::KeepAcrossScenes(sound);
  }

  /// Loads Level1 with its settlement on the won panel and lets the level start.
  void LoadLevel() {
    scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("Level1"));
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
    Stats().lw = &panel;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  pd::SceneObject& Find(const std::string& path) {
    pd::SceneObject* object = pd::engine::FindByPath(world.LiveRoots(), path);
    if (!object) throw std::runtime_error("no object " + path + " in the level");
    return *object;
  }
  /// The component of type T on the object at path; throws when there is none.
  template <class T>
  T& Part(const std::string& path) {
    T* part = Find(path).GetComponent<T>();
    if (!part) throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + path);
    return *part;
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
  Recorded Drain() {
    Recorded out;
    for (const nlohmann::json& event : pd::engine::EventLog::Drain()) {
      const std::string kind = event.value("kind", "");
      if (kind == "sound") out.sounds.push_back(event);
      if (kind == "service") out.services.push_back(event);
      if (kind == "log") out.logs.push_back(event);
    }
    return out;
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

  pd::engine::AnimationSystem animation;  // made before the world, so they outlive its last unload
  pd::engine::AudioSystem audio{std::make_unique<pd::headless::RecordingAudioDevice>()};
  pd::services::LocalGamesService games;
  pd::services::LocalVideoAds ads;
  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  pd::engine::PhysicsSystem physics;
};

}  // namespace level_test
