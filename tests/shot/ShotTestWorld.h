#pragma once
// A world over the tiny level tests/data/content/scenes/ShotLevel.json: physics, input and
// animation systems, the level state and the shot behaviours, and helpers that touch, drag
// and release the pointer at world points through the main camera.
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/events/EventLog.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "level/PlayerStats.h"
#include "platform/Camera.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "shot/BallMotor.h"
#include "shot/ChooseThisColor.h"
#include "shot/SpawnBall.h"
#include "shot/TubeSizeController.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace shot_test {

using test_support::kFrame;
inline constexpr pd::Vec2 kAimPoint{0.0f, -8.0f};  // inside the aim zone, off the rock

class ShotTestWorld : public test_support::TestWorld {
 protected:
  explicit ShotTestWorld(
      test_support::WorldSetup setup = {.input = true, .physics = true, .animation = true, .events = true})
      : TestWorld(setup) {}

  void SetUp() override {
    TestWorld::SetUp();
    // A ball of scale 1 (radius 0.5) keeps the little test level roomy.
    pd::Prefs::SetFloat("BallSize", 1.0f);
    LoadLevel();
  }
  void RegisterTypes() override {
    RegisterEngineTypes(false);
    test_support::Register<pindrelle::PlayerStats, pindrelle::BallContorller, pindrelle::SpawnBall,
                           pindrelle::BallCounter, pindrelle::TubeSizeController, pindrelle::BallMotor,
                           pindrelle::ChooseThisColor>();
    RegisterTestTypes();
  }
  /// Test behaviours of a test file register here.
  virtual void RegisterTestTypes() {}

  void LoadLevel() { LoadScene("ShotLevel"); }
  /// Runs frames until the aiming gate opens (the level's set-up takes 1.7 s).
  void WaitForAiming() {
    for (int i = 0; i < 200 && !pindrelle::BallContorller::canYouStartAiming; ++i) Frames(1);
    ASSERT_TRUE(pindrelle::BallContorller::canYouStartAiming) << "the gate never opened";
  }

  pd::SceneObject& At(const std::string& path) { return Find(path); }
  pindrelle::BallContorller& Controller() { return *At("GameController").GetComponent<pindrelle::BallContorller>(); }
  pindrelle::PlayerStats& Stats() { return *At("GameController").GetComponent<pindrelle::PlayerStats>(); }
  pindrelle::SpawnBall& Spawner() { return *At("LaunchPoint").GetComponent<pindrelle::SpawnBall>(); }
  pindrelle::BallCounter& Counter() { return *At("Hud/Counter").GetComponent<pindrelle::BallCounter>(); }
  pd::SceneObject& Template(const std::string& name) { return pd::engine::TemplateStore::Instance().Get(name); }
  std::vector<pd::SceneObject*> Balls() { return pd::FindAllWithTag("Ball"); }

  // ---- the pointer, at world points --------------------------------------------------------
  /// A whole aim: touch, drag, hold, release.
  void Shoot(pd::Vec2 from, pd::Vec2 to, int heldFrames = 12) {
    Touch(from);
    DragTo(to, heldFrames);
    Release();
  }

  /// The log lines recorded since the last call.
  static std::vector<std::string> LogLines() { return test_support::DrainLogLines(); }
};

}  // namespace shot_test
