#pragma once
// A World over the canvas stage (tests/data/content/scenes/CanvasStage.json) with physics,
// animation and recorded audio, the game's canvas types registered, the event log on, and
// helpers to touch a canvas object with a ball and to read what was played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "canvas/HideScorePreview.h"
#include "canvas/LevelScore.h"
#include "canvas/MoveAndFadeScorePopup.h"
#include "canvas/Points.h"
#include "canvas/ScoreCounter.h"
#include "canvas/ShowObjectPoints.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallMotor.h"

namespace canvas_test {

constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for the explosion behaviour of the shot subsystem: counts the explosions asked for.
class PaintExplosion : public pd::BehaviourOf<PaintExplosion> {
 public:
  static constexpr const char* kTypeName = "PaintExplosion";
  int explosions = 0;
  void TriggerExplosion() { ++explosions; }
  static void Describe(pd::Fields<PaintExplosion>& f) {
    f.Operation("TriggerExplosion", &PaintExplosion::TriggerExplosion);
  }
};

/// The component of type T on the object; throws (failing the test) when there is none.
template <class T>
T& PartOf(const pd::SceneObject& object) {
  T* part = object.GetComponent<T>();
  if (!part) throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + object.Name());
  return *part;
}

class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
    pd::engine::BuildList list = pd::engine::BuildList::Load();
    list.scenes.push_back("CanvasStage");
    pd::engine::InstallBuildList(list);
    pd::engine::RegisterPhysicsTypes();
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAudioTypes();
    pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::BallMotor>());
    pd::RegisterType(pd::TypeOf<pindrelle::Points>());
    pd::RegisterType(pd::TypeOf<pindrelle::LevelScore>());
    pd::RegisterType(pd::TypeOf<pindrelle::ScoreCounter>());
    pd::RegisterType(pd::TypeOf<pindrelle::MoveAndFadeScorePopup>());
    pd::RegisterType(pd::TypeOf<pindrelle::HideScorePreview>());
    pd::RegisterType(pd::TypeOf<pindrelle::ShowObjectPoints>());
    pd::RegisterType(pd::TypeOf<PaintExplosion>());
    pd::ResetStatics();
    pd::engine::ClearControllerCache();
    pd::engine::InstallPrefs(nullptr);
    pd::Time::SetTimeScale(1.0f);
    pd::engine::EventLog::SetEnabled(true);
    world.AddSystem(&physics);
    world.AddSystem(&animation);
    world.AddSystem(&audio);
    scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("Empty"));
  }
  void TearDown() override {
    pd::engine::EventLog::SetEnabled(false);
    pd::engine::TemplateStore::Instance().Clear();
  }

  /// Loads the stage (the run's sound manager already there) and lets the canvas objects'
  /// 0.3 s set-up run.
  void LoadStage() {
    if (!pindrelle::SoundManager::Instance()) MakeSoundManager();
    scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("CanvasStage"));
    Frames(20);
    pd::engine::EventLog::Drain();
  }
  /// The run's sound manager on its three channels, made in code: a scene file gives an
  /// object one component of each type, and the manager needs three audio sources.
  static void MakeSoundManager() {
    pd::SceneObject& sound = pd::CreateObject("Sound");
    for (int channel = 0; channel < 3; ++channel) sound.AddComponent<pd::AudioSource>();
    auto& manager = sound.AddComponent<pindrelle::SoundManager>();
    manager.basicBounceSound = pd::AudioClip::Named("Hit0");
    manager.comboSound = pd::AudioClip::Named("Combo");
    manager.missSound = pd::AudioClip::Named("Miss");
    manager.soundOfEnoughPoints = pd::AudioClip::Named("EnoughPoints");
    manager.soundOfDefeat = pd::AudioClip::Named("Defeat");
    manager.soundOfVictory = pd::AudioClip::Named("Victory");
    manager.gotThreeGems = pd::AudioClip::Named("Reward");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  pd::SceneObject& Find(const std::string& path) {
    pd::SceneObject* object = pd::engine::FindByPath(world.LiveRoots(), path);
    if (!object) throw std::runtime_error("no object " + path + " in the stage");
    return *object;
  }
  /// The component of type T on the object at path; fails the test when there is none.
  template <class T>
  T& Part(const std::string& path) {
    return PartOf<T>(Find(path));
  }
  pindrelle::Points& PointsOf(const std::string& path) { return Part<pindrelle::Points>(path); }

  /// A ball of that tag and colour, off the canvas; a launched ball ("Ball") gets a motor.
  pd::SceneObject& MakeBall(const std::string& tag, pd::Color color) {
    pd::SceneObject& ball = pd::CreateObject(tag == "Ball" ? "Ball" : "PaintBall");
    ball.SetTag(tag);
    ball.GetTransform().SetPosition({0.0f, -100.0f, 0.0f});
    ball.AddComponent<pd::SpriteRenderer>().color = color;
    if (tag == "Ball") ball.AddComponent<pindrelle::BallMotor>();
    return ball;
  }
  /// The canvas object's contact handler, as the physics step would call it.
  void Touch(const std::string& path, pd::SceneObject& ball) {
    pd::SceneObject& object = Find(path);
    pd::Contact2D contact;
    contact.collider = object.GetComponent<pd::Collider2D>();
    contact.other = &ball;
    PointsOf(path).OnContactBegin(contact);
  }

  /// The sound fields played since the last call, in order.
  std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    for (const auto& event : pd::engine::EventLog::Drain())
      if (event.value("kind", "") == "sound") out.push_back(event.value("clip", ""));
    return out;
  }
  /// The score popups in the scene, oldest first.
  std::vector<pd::SceneObject*> Popups() {
    std::vector<pd::SceneObject*> out;
    for (pd::SceneObject* root : world.LiveRoots())
      if (root->Name() == "CanvasPopup(Clone)" && !root->IsDestroyPending()) out.push_back(root);
    return out;
  }
  static std::string TextOf(const pd::SceneObject& popup) { return PartOf<pd::WorldText>(popup).text; }

  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  pd::engine::PhysicsSystem physics;
  pd::engine::AnimationSystem animation;
  pd::engine::AudioSystem audio{std::make_unique<pd::headless::RecordingAudioDevice>()};
};

}  // namespace canvas_test
