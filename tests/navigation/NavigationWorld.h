#pragma once
// A world over the navigation test scenes of tests/data/content, under the scene names of the
// game's build order: the boot scene, "Menu", "LevelSelect", "UpgradeSelect", three levels
// and "FinalScene". The names are links in a temporary content folder to the prefixed test
// files, so the behaviours load real scenes by name and by index. Input and animation run
// (recorded audio with a sound manager, on demand); prefs are in memory; the games and ad
// services are the local stand-ins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiTypes.h"
#include "level/GOSButtons.h"
#include "level/PlayerStats.h"
#include "navigation/LevelList.h"
#include "navigation/LevelSelect.h"
#include "navigation/LoadingSceneManagerScript.h"
#include "navigation/LoadingScreen.h"
#include "navigation/LoadingScreenTipsManager.h"
#include "navigation/MenuButtons.h"
#include "navigation/MustHaveParameterValues.h"
#include "platform/Animator.h"
#include "platform/FieldCodecs.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "services/ads/LocalVideoAds.h"
#include "services/ads/VideoAdsImpl.h"
#include "services/games/GamesServiceImpl.h"
#include "services/games/LocalGamesService.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"

namespace navigation_test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Build index of each scene in the test build, as in the game's build order.
enum Scene {
  kBoot = 0,
  kMenu = 1,
  kLevelSelect = 2,
  kUpgradeSelect = 3,
  kLevel1 = 4,
  kLevel2 = 5,
  kLevel3 = 6,
  kFinal = 7
};

/// The content folder of the test build: links named after the game's scenes.
class NavigationContent {
 public:
  NavigationContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pindrelle-nav-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary content folder");
    root_ = pattern;
    const std::filesystem::path data = PINDRELLE_TEST_DATA_DIR "/content";
    std::filesystem::create_directory(root_ / "scenes");
    std::filesystem::create_directory_symlink(data / "templates", root_ / "templates");
    std::filesystem::create_directory_symlink(data / "animations", root_ / "animations");
    for (const auto& [name, file] : Files())
      std::filesystem::create_symlink(data / "scenes" / (file + ".json"), root_ / "scenes" / (name + ".json"));
    std::ofstream(root_ / "settings.json") << R"({"videoAdGameId": "7654321",
      "termsPageUrl": "https://example.org/terms", "privacyPageUrl": "https://example.org/privacy"})";
  }
  ~NavigationContent() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  NavigationContent(const NavigationContent&) = delete;
  NavigationContent& operator=(const NavigationContent&) = delete;

  std::string Folder() const { return root_.string(); }
  /// The build list: the scene names in build order and the test layers.
  static pd::engine::BuildList List() {
    pd::engine::BuildList list;
    for (const auto& entry : Files()) list.scenes.push_back(entry.first);
    list.layers = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Obstacles", "QuitAiming"};
    return list;
  }

 private:
  static std::vector<std::pair<std::string, std::string>> Files() {
    return {{"Boot", "NavigationBoot"},
            {"Menu", "NavigationMenu"},
            {"LevelSelect", "NavigationLevelSelect"},
            {"UpgradeSelect", "NavigationFinal"},
            {"Level1", "NavigationLevel"},
            {"Level2", "NavigationLevel"},
            {"Level3", "NavigationLevel"},
            {"FinalScene", "NavigationFinal"}};
  }
  std::filesystem::path root_;
};

class NavigationWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content_ = std::make_unique<NavigationContent>(); }
  static void TearDownTestSuite() { content_.reset(); }

  void SetUp() override {
    pd::engine::SetContentFolder(content_->Folder());
    pd::engine::InstallBuildList(NavigationContent::List());
    pd::engine::InstallPrefs(nullptr);
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterAudioTypes();
    RegisterGameTypes();
    pd::ResetStatics();
    pd::engine::ClearControllerCache();
    pd::engine::SeedRandom(7);
    pd::engine::SetClockOverride({2024, 6, 1, 9, 0, 0});
    pd::engine::SetStoreInstall(true);
    pd::engine::ClearQuitRequest();
    pd::engine::EventLog::SetEnabled(true);
    games.Reset(pd::services::LocalGamesService::Mode::Scripted);
    pd::services::InstallGamesService(&games);
    pd::services::InstallVideoAds(&ads);
    world.AddSystem(&input);
    world.AddSystem(&animation);
  }
  void TearDown() override {
    pd::services::InstallGamesService(nullptr);
    pd::services::InstallVideoAds(nullptr);
    pd::engine::SetStoreInstall(false);
    pd::engine::ClearClockOverride();
    pd::engine::ClearQuitRequest();
    pd::engine::EventLog::SetEnabled(false);
    pd::engine::TemplateStore::Instance().Clear();
    pd::Time::SetTimeScale(1.0f);
  }

  static void RegisterGameTypes() {
    pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallContorller>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallCounter>());
    pd::RegisterType(pd::TypeOf<pindrelle::PlayerStats>());
    pd::RegisterType(pd::TypeOf<pindrelle::LoadingSceneManagerScript>());
    pd::RegisterType(pd::TypeOf<pindrelle::LoadingScreen>());
    pd::RegisterType(pd::TypeOf<pindrelle::LoadingScreenTipsManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::MenuButtons>());
    pd::RegisterType(pd::TypeOf<pindrelle::MustHaveParameterValues>());
    pd::RegisterType(pd::TypeOf<pindrelle::LevelList>());
    pd::RegisterType(pd::TypeOf<pindrelle::LevelSelect>());
    pd::RegisterType(pd::TypeOf<pindrelle::GOSButtons>());
  }

  /// A run-wide sound manager with the click and pick clips, kept across scene loads; made
  /// in the scene loaded now, or in a tiny one when none is. The audio system comes with it
  /// (its clips take a moment to synthesise, so only the tests that listen pay for them).
  void MakeSoundManager() {
    audio = std::make_unique<pd::engine::AudioSystem>(std::make_unique<pd::headless::RecordingAudioDevice>());
    world.AddSystem(audio.get());
    if (pd::Scenes::ActiveIndex() < 0) Load(kFinal);
    pd::SceneObject& sound = pd::CreateObject("Sound");
    for (int channel = 0; channel < 3; ++channel) sound.AddComponent<pd::AudioSource>();
    auto& manager = sound.AddComponent<pindrelle::SoundManager>();
    manager.buttonClick = pd::AudioClip::Named("ButtonClick");
    manager.colorPick = pd::AudioClip::Named("Pick");
    pd::KeepAcrossScenes(sound);
  }

  void Load(Scene scene) { scenes.LoadNow(scene); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  /// Runs frames until `done` holds, at most `maxFrames`; returns the frames it took (-1: never).
  template <class Done>
  int FramesUntil(Done done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }
  /// Frames until the active scene is `scene` (at most 10 s); -1 when it never comes.
  int FramesUntilScene(Scene scene, int maxFrames = 600) {
    return FramesUntil([scene] { return pd::Scenes::ActiveIndex() == scene; }, maxFrames);
  }

  /// Frames until the next scene activation (at most `maxFrames`): how many it took and the
  /// scene's name, or -1 and "" when none came. Drains the event log as it goes.
  std::pair<int, std::string> FramesUntilActivation(int maxFrames = 600) {
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1);
      for (const nlohmann::json& e : pd::engine::EventLog::Drain())
        if (e.value("kind", "") == "scene") return {i, e.value("name", "")};
    }
    return {-1, ""};
  }

  pd::SceneObject& At(const std::string& path) {
    pd::SceneObject* object = pd::engine::FindByPath(world.LiveRoots(), path);
    if (!object) throw std::runtime_error("no object " + path + " in scene " + pd::Scenes::ActiveName());
    return *object;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* part = At(path).GetComponent<T>();
    if (!part) throw std::runtime_error(path + " has no " + pd::TypeOf<T>().name);
    return *part;
  }
  pd::CanvasGroup& CurtainGroup() { return Get<pd::CanvasGroup>("Curtain/LoadingScreen"); }
  /// The one tip on show, by index (-1: none, -2: several).
  int ShownTip() {
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
      if (!At("Curtain/LoadingScreen/Tips/Tip" + std::to_string(i)).ActiveSelf()) continue;
      shown = shown == -1 ? i : -2;
    }
    return shown;
  }

  /// What was recorded since the last drain, by kind.
  struct Recorded {
    std::vector<nlohmann::json> analytics;
    std::vector<std::string> sounds;  // clip field names
    std::vector<nlohmann::json> services;
    std::vector<std::string> urls;
    std::vector<std::string> logs;
    /// The names of the analytics events, in order.
    std::vector<std::string> Names() const {
      std::vector<std::string> names;
      for (const auto& e : analytics) names.push_back(e.value("name", ""));
      return names;
    }
  };
  static Recorded Drain() {
    Recorded out;
    for (const nlohmann::json& e : pd::engine::EventLog::Drain()) {
      const std::string kind = e.value("kind", "");
      if (kind == "analytics") out.analytics.push_back(e);
      if (kind == "sound") out.sounds.push_back(e.value("clip", ""));
      if (kind == "service") out.services.push_back(e);
      if (kind == "url") out.urls.push_back(e.value("url", ""));
      if (kind == "log") out.logs.push_back(e.value("text", ""));
    }
    return out;
  }

  static inline std::unique_ptr<NavigationContent> content_;
  pd::services::LocalGamesService games;
  pd::services::LocalVideoAds ads;
  pd::engine::InputSystem input;  // made before the world, so it outlives the world that calls it
  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  pd::engine::AnimationSystem animation;
  std::unique_ptr<pd::engine::AudioSystem> audio;
};

}  // namespace navigation_test
