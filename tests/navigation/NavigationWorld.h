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
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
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
#include "platform/GamesService.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/VideoAds.h"
#include "platform/World.h"
#include "services/ads/LocalVideoAds.h"
#include "services/common/Installed.h"
#include "services/games/LocalGamesService.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "support/GameSound.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace navigation_test {

using test_support::kFrame;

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

class NavigationWorld : public test_support::TestWorld {
 protected:
  NavigationWorld() : TestWorld({.input = true, .animation = true, .events = true}) {}

  static void SetUpTestSuite() { content_ = std::make_unique<NavigationContent>(); }
  static void TearDownTestSuite() { content_.reset(); }

  void SetUp() override {
    TestWorld::SetUp();
    pd::engine::SeedRandom(7);
    pd::engine::SetClockOverride({2024, 6, 1, 9, 0, 0});
    pd::engine::SetStoreInstall(true);
    games.Reset(pd::services::LocalGamesService::Mode::Scripted);
    pd::services::Install<pd::GamesService>(&games);
    pd::services::Install<pd::VideoAds>(&ads);
  }
  void InstallContent() override {
    pd::engine::SetContentFolder(content_->Folder());
    pd::engine::InstallBuildList(NavigationContent::List());
  }
  void RegisterTypes() override {
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterAudioTypes();
    RegisterGameTypes();
  }

  static void RegisterGameTypes() {
    test_support::Register<pindrelle::SoundManager, pindrelle::BallContorller, pindrelle::BallCounter,
                           pindrelle::PlayerStats, pindrelle::LoadingSceneManagerScript, pindrelle::LoadingScreen,
                           pindrelle::LoadingScreenTipsManager, pindrelle::MenuButtons,
                           pindrelle::MustHaveParameterValues, pindrelle::LevelList, pindrelle::LevelSelect,
                           pindrelle::GOSButtons>();
  }

  /// A run-wide sound manager with the click and pick clips, kept across scene loads; made
  /// in the scene loaded now, or in a tiny one when none is. The audio system comes with it
  /// (its clips take a moment to synthesise, so only the tests that listen pay for them).
  void MakeSoundManager() {
    StartAudio();
    if (pd::Scenes::ActiveIndex() < 0) Load(kFinal);
    using pindrelle::SoundManager;
    test_support::MakeSoundManager({{&SoundManager::buttonClick, "ButtonClick"}, {&SoundManager::colorPick, "Pick"}},
                                   true);
  }

  void Load(Scene scene) { scenes.LoadNow(scene); }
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

  pd::SceneObject& At(const std::string& path) { return Find(path); }
  template <class T>
  T& Get(const std::string& path) {
    return Part<T>(path);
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
    const auto events = test_support::RecordedEvents::Drain();
    return {events.OfKind("analytics"), events.Texts("sound", "clip"), events.OfKind("service"),
            events.Texts("url", "url"), events.Texts("log", "text")};
  }

  static inline std::unique_ptr<NavigationContent> content_;
  pd::services::LocalGamesService games;
  pd::services::LocalVideoAds ads;
};

}  // namespace navigation_test
