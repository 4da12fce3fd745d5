#pragma once
// The shared test world over the tiny level tests/data/content/scenes/TutorialLevel.json (the
// shot controller, the level state, an aim zone under (-12, 1.4) and (14, 1.4), a quit-aiming
// zone at the lower right), with input, physics, animation and the event log; tutorial objects
// are built in code with their panels as children. Helpers count time in frames of 1/60 s
// and tap the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/ApplicationControl.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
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
#include "support/GameSound.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace tutorials_test {

/// Frames of 1/60 s in `seconds`, rounded.
constexpr int FramesIn(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

/// A tutorial object with its panels "Panel0".. and a painter image "Painter" as children.
struct TutorialObject {
  pd::SceneObject* object = nullptr;
  std::vector<pd::Ref<pd::SceneObject>> panels;
  pd::Ref<pd::Image> painter;
};

class TutorialWorld : public test_support::TestWorld {
 protected:
  TutorialWorld() : TestWorld({.input = true, .physics = true, .animation = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    AddScenes({"TutorialLevel"});
    LoadLevel();
  }
  void RegisterTypes() override {
    RegisterEngineTypes(true);
    test_support::Register<pindrelle::SoundManager, pindrelle::PlayerStats, pindrelle::BallContorller,
                           pindrelle::SpawnBall, pindrelle::BallCounter, pindrelle::BallMotor,
                           pindrelle::ChooseThisColor>();
    RegisterTestTypes();
  }
  /// Test behaviours of a test file register here.
  virtual void RegisterTestTypes() {}

  /// (Re)loads the little level at normal speed; a ball of radius 0.5 keeps it roomy.
  void LoadLevel() {
    pd::Time::SetTimeScale(1.0f);
    pd::Prefs::SetFloat("BallSize", 1.0f);
    LoadScene("TutorialLevel");
  }
  static bool GateOpen() { return pindrelle::BallContorller::canYouStartAiming; }
  pindrelle::BallContorller& Controller() { return Part<pindrelle::BallContorller>("GameController"); }
  pindrelle::PlayerStats& Stats() { return Part<pindrelle::PlayerStats>("GameController"); }

  /// An inactive tutorial object with `panelCount` panels (all shown) and a painter image.
  static TutorialObject MakeTutorialObject(int panelCount) {
    TutorialObject made;
    made.object = &pd::CreateObject("Tutorial");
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
  /// A tap well away from the aim zone: one frame held, the next released.
  void Tap() {
    input.PushPointerDown(Px({0.0f, 12.0f}));
    input.PushPointerUp();
    Frames(2);
  }

  // ---- what was recorded -------------------------------------------------------------------
  /// A sound manager with the click clip, and the audio system that plays it.
  void MakeSoundManager() {
    StartAudio();
    test_support::MakeSoundManager({{&pindrelle::SoundManager::buttonClick, "ButtonClick"}}, false);
  }
  /// The events of one kind recorded since the last drain (the others are dropped).
  static std::vector<nlohmann::json> Drain(const std::string& kind) {
    return test_support::RecordedEvents::Drain().OfKind(kind);
  }
  /// Button clicks played since the last drain.
  static int Clicks() {
    int clicks = 0;
    for (const std::string& clip : test_support::DrainSounds()) clicks += clip == "buttonClick" ? 1 : 0;
    return clicks;
  }
};

}  // namespace tutorials_test
