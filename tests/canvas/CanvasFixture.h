#pragma once
// A World over the canvas stage (tests/data/content/scenes/CanvasStage.json) with physics,
// animation and recorded audio, the game's canvas types registered, the event log on, and
// helpers to touch a canvas object with a ball and to read what was played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "canvas/HideScorePreview.h"
#include "canvas/LevelScore.h"
#include "canvas/MoveAndFadeScorePopup.h"
#include "canvas/PaintExplosion.h"
#include "canvas/Points.h"
#include "canvas/ScoreCounter.h"
#include "canvas/ShowObjectPoints.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/events/EventLog.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallMotor.h"
#include "support/GameSound.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace canvas_test {

using test_support::kFrame;

class CanvasFixture : public test_support::TestWorld {
 protected:
  CanvasFixture() : TestWorld({.physics = true, .animation = true, .audio = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    AddScenes({"CanvasStage"});
    LoadScene("Empty");
  }
  void RegisterTypes() override {
    pd::engine::RegisterPhysicsTypes();
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAudioTypes();
    test_support::Register<pindrelle::SoundManager, pindrelle::BallMotor, pindrelle::Points, pindrelle::LevelScore,
                           pindrelle::ScoreCounter, pindrelle::MoveAndFadeScorePopup, pindrelle::HideScorePreview,
                           pindrelle::ShowObjectPoints, pindrelle::PaintExplosion>();
  }

  /// Loads the stage (the run's sound manager already there) and lets the canvas objects'
  /// 0.3 s set-up run.
  void LoadStage() {
    if (!pindrelle::SoundManager::Instance()) MakeSoundManager();
    LoadScene("CanvasStage");
    Frames(20);
    pd::engine::EventLog::Drain();
  }
  /// The run's sound manager on its three channels, made in code: a scene file gives an
  /// object one component of each type, and the manager needs three audio sources.
  static void MakeSoundManager() {
    using pindrelle::SoundManager;
    test_support::MakeSoundManager({{&SoundManager::basicBounceSound, "Hit0"},
                                    {&SoundManager::comboSound, "Combo"},
                                    {&SoundManager::missSound, "Miss"},
                                    {&SoundManager::soundOfEnoughPoints, "EnoughPoints"},
                                    {&SoundManager::soundOfDefeat, "Defeat"},
                                    {&SoundManager::soundOfVictory, "Victory"},
                                    {&SoundManager::gotThreeGems, "Reward"}},
                                   false);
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
  static std::vector<std::string> SoundsPlayed() { return test_support::DrainSounds(); }
  /// The score popups in the scene, oldest first.
  std::vector<pd::SceneObject*> Popups() {
    std::vector<pd::SceneObject*> out;
    for (pd::SceneObject* root : world.LiveRoots())
      if (root->Name() == "CanvasPopup(Clone)" && !root->IsDestroyPending()) out.push_back(root);
    return out;
  }
  static std::string TextOf(const pd::SceneObject& popup) { return PartOf<pd::WorldText>(popup).text; }
};

}  // namespace canvas_test
