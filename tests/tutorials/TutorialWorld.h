#pragma once
// A world over the tiny level tests/data/content/scenes/TutorialLevel.json (the shot
// controller, the level state, an aim zone under (-12, 1.4) and (14, 1.4), a quit-aiming zone
// at the lower right), with physics, input and animation; tutorial objects are built in code
// with their panels as children. Helpers count time in frames of 1/60 s and tap the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/device/ApplicationControl.h"
#include "engine/events/EventLog.h"
#include "engine/input/InputSystem.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "level/PlayerStats.h"
#include "platform/Camera.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "shot/BallMotor.h"
#include "shot/ChooseThisColor.h"
#include "shot/SpawnBall.h"

namespace tutorials_test {

inline constexpr float kFrame = 1.0f / 60.0f;
/// Frames of 1/60 s in `seconds`, rounded.
constexpr int FramesIn(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

/// A tutorial object with its panels "Panel0".. and a painter image "Painter" as children.
struct TutorialObject {
  pd::SceneObject* object = nullptr;
  std::vector<pd::Ref<pd::SceneObject>> panels;
  pd::Ref<pd::Image> painter;
};

class TutorialWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
    pd::engine::BuildList list;
    list.scenes = {"TutorialLevel"};
    list.layers = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Obstacles", "QuitAiming"};
    pd::engine::InstallBuildList(list);
    pd::engine::InstallPrefs(nullptr);
    pd::engine::RegisterPhysicsTypes();
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterAudioTypes();
    pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::PlayerStats>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallContorller>());
    pd::RegisterType(pd::TypeOf<pindrelle::SpawnBall>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallCounter>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallMotor>());
    pd::RegisterType(pd::TypeOf<pindrelle::ChooseThisColor>());
    RegisterTestTypes();
    pd::ResetStatics();
    pd::engine::SetStoreInstall(false);
    pd::engine::ClearQuitRequest();
    pd::Prefs::SetFloat("BallSize", 1.0f);  // a ball of radius 0.5 keeps the little level roomy
    world.AddSystem(&input);
    world.AddSystem(&physics);
    world.AddSystem(&animation);
    pd::engine::EventLog::SetEnabled(true);
    scenes.LoadNow(0);
  }
  void TearDown() override {
    pd::engine::EventLog::SetEnabled(false);
    pd::engine::SetStoreInstall(false);
    pd::engine::ClearQuitRequest();
    pd::engine::TemplateStore::Instance().Clear();
    pd::Time::SetTimeScale(1.0f);
  }
  /// Test behaviours of a test file register here.
  virtual void RegisterTestTypes() {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  /// Runs frames until `done` holds, at most `maxFrames`; the frames it took, -1 when never.
  template <class Done>
  int FramesUntil(Done done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }
  static bool GateOpen() { return pindrelle::BallContorller::canYouStartAiming; }

  pd::SceneObject& At(const std::string& path) {
    pd::SceneObject* o = pd::engine::FindByPath(world.LiveRoots(), path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  pindrelle::BallContorller& Controller() { return *At("GameController").GetComponent<pindrelle::BallContorller>(); }
  pindrelle::PlayerStats& Stats() { return *At("GameController").GetComponent<pindrelle::PlayerStats>(); }

  /// An inactive tutorial object with `panelCount` panels (all shown) and a painter image.
  TutorialObject MakeTutorialObject(int panelCount, const std::string& name = "Tutorial") {
    TutorialObject made;
    made.object = &pd::CreateObject(name);
    made.object->SetActive(false);
    for (int i = 0; i < panelCount; ++i) {
      pd::SceneObject& panel = pd::CreateObject("Panel" + std::to_string(i));
      panel.SetParent(made.object);
      made.panels.emplace_back(panel);
    }
    pd::SceneObject& painter = pd::CreateObject("Painter");
    painter.SetParent(made.object);
    made.painter = &painter.AddComponent<pd::Image>();
    return made;
  }
  /// Which panels are shown, as a text of 0s and 1s ("100" = the first of three).
  static std::string Shown(const std::vector<pd::Ref<pd::SceneObject>>& panels) {
    std::string out;
    for (const auto& panel : panels) out += panel->ActiveSelf() ? '1' : '0';
    return out;
  }

  // ---- the pointer -------------------------------------------------------------------------
  pd::Vec2 Px(pd::Vec2 worldPoint) const { return pd::MainCamera()->WorldToScreen(worldPoint); }
  /// A tap well away from the aim zone: one frame held, the next released.
  void Tap() {
    input.PushPointerDown(Px({0.0f, 12.0f}));
    input.PushPointerUp();
    Frames(2);
  }
  void Touch(pd::Vec2 at) {
    input.PushPointerDown(Px(at));
    Frames(1);
  }
  void DragTo(pd::Vec2 to, int frames) {
    input.PushPointerMove(Px(to));
    Frames(frames);
  }
  void Release() {
    input.PushPointerUp();
    Frames(1);
  }

  // ---- what was recorded -------------------------------------------------------------------
  /// A run-wide sound manager with the click clip; the audio system comes with it.
  void MakeSoundManager() {
    audio = std::make_unique<pd::engine::AudioSystem>(std::make_unique<pd::headless::RecordingAudioDevice>());
    world.AddSystem(audio.get());
    pd::SceneObject& sound = pd::CreateObject("Sound");
    for (int channel = 0; channel < 3; ++channel) sound.AddComponent<pd::AudioSource>();
    sound.AddComponent<pindrelle::SoundManager>().buttonClick = pd::AudioClip::Named("ButtonClick");
  }
  /// The events of one kind recorded since the last drain (the others are dropped).
  static std::vector<nlohmann::json> Drain(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : pd::engine::EventLog::Drain())
      if (e.value("kind", "") == kind) out.push_back(e);
    return out;
  }
  static int Clicks() {
    int clicks = 0;
    for (const nlohmann::json& e : Drain("sound")) clicks += e.value("clip", "") == "buttonClick" ? 1 : 0;
    return clicks;
  }

  pd::engine::InputSystem input;  // made before the world, so they outlive its last unload
  pd::engine::AnimationSystem animation;
  std::unique_ptr<pd::engine::AudioSystem> audio;
  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  pd::engine::PhysicsSystem physics;
};

}  // namespace tutorials_test
