#pragma once
// The tiny shot level with recorded sound, a sound manager, the explosion types registered,
// a seeded random generator, and paint-ball templates built in code from a small spec.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "canvas/PaintExplosion.h"
#include "canvas/Points.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/RandomControl.h"
#include "engine/scene/SceneBuilder.h"
#include "platform/Audio.h"
#include "shot/ExplosionBallParticleMotor.h"
#include "shot/ShotTestWorld.h"
#include "support/GameSound.h"

namespace shot_test {

/// What a paint-ball template is made of.
struct PaintBallSpec {
  std::string name = "PaintRed";
  std::string color = "#ff0000";
  int budget = 5;              ///< _numberOfBounces
  float divider = 2.0f;        ///< _ballDivider
  bool collides = true;        ///< a circle collider of radius 0.5 on the "ShotBall" material
  bool splashes = true;        ///< particleSplash and bonusSplash set
  float mass = 2.0f;           ///< kg
  float templateRotation = 0;  ///< degrees: a copy is made unrotated all the same
};

class ExplosionTestWorld : public ShotTestWorld {
 protected:
  ExplosionTestWorld()
      : ShotTestWorld({.input = true, .physics = true, .animation = true, .audio = true, .events = true}) {}

  void RegisterTestTypes() override {
    pd::engine::RegisterAudioTypes();
    test_support::Register<pindrelle::SoundManager, pindrelle::Points, pindrelle::LevelScore, pindrelle::PaintExplosion,
                           pindrelle::ExplosionBallParticleMotor>();
  }

  void SetUp() override {
    ShotTestWorld::SetUp();
    MakeSoundManager();
    pd::engine::SeedRandom(20240611);
    shotBallBounciness_ = pd::PhysicsMaterial2D::Named("ShotBall")->Bounciness();
    pd::PhysicsMaterial2D::Named("ShotBall")->SetBounciness(1.0f);  // balls keep their speed
    pd::Time::SetTimeScale(1.0f);
    WaitForAiming();  // the shot controller's set-up is over: only paint balls act from here
    pd::engine::EventLog::Drain();
  }
  /// The material is the run's: the next test gets it as the content made it.
  void TearDown() override {
    ShotTestWorld::TearDown();
    pd::PhysicsMaterial2D::Named("ShotBall")->SetBounciness(shotBallBounciness_);
  }

  /// The run's sound manager on its three channels (a scene file gives an object one source).
  static void MakeSoundManager() {
    using pindrelle::SoundManager;
    test_support::MakeSoundManager({{&SoundManager::basicBounceSound, "Hit0"},
                                    {&SoundManager::comboSound, "Combo"},
                                    {&SoundManager::missSound, "Miss"}},
                                   false);
  }

  /// A paint-ball template (never in the world; copies of it are).
  pd::SceneObject& PaintBallTemplate(const PaintBallSpec& spec) {
    using nlohmann::json;
    json motor = {
        {"type", "ExplosionBallParticleMotor"}, {"_numberOfBounces", spec.budget}, {"_ballDivider", spec.divider}};
    if (spec.splashes) {
      motor["particleSplash"] = "Splash";
      motor["bonusSplash"] = "Bonus";
    }
    json components = json::array({json{{"type", "SpriteRenderer"}, {"color", spec.color}},
                                   json{{"type", "Rigidbody2D"}, {"mass", spec.mass}, {"gravityScale", 0}}, motor});
    if (spec.collides) components.push_back({{"type", "CircleCollider2D"}, {"radius", 0.5}, {"material", "ShotBall"}});
    const json oneBurst = {
        {"type", "ParticleEffect"}, {"playOnWake", false}, {"looping", false}, {"burstCount", 4}, {"seed", 1}};
    const json doc = {
        {"name", spec.name},
        {"tag", "ExplosionBall"},
        {"rotation", spec.templateRotation},
        {"components", components},
        {"children",
         json::array({json{{"name", "Trail"}, {"components", {{{"type", "TrailRenderer"}, {"widthMultiplier", 3}}}}},
                      json{{"name", "Splash"}, {"components", {oneBurst}}},
                      json{{"name", "Bonus"}, {"components", {oneBurst}}}})}};
    pd::engine::SceneBuilder builder(world, pd::engine::TemplateStore::Instance(), "paint-ball spec",
                                     pd::engine::World::kTemplateScene);
    return builder.BuildTemplate(doc);
  }

  /// An object at a world point carrying a PaintExplosion over the given templates.
  pindrelle::PaintExplosion& Explosion(pd::Vec3 at, std::vector<pd::SceneObject*> templates, int count) {
    pd::SceneObject& object = pd::CreateObject("Burst");
    object.GetTransform().SetPosition(at);
    auto& explosion = object.AddComponent<pindrelle::PaintExplosion>();
    for (pd::SceneObject* t : templates) explosion.explosionParticles.emplace_back(t);
    explosion.amountOfBallParticles = count;
    return explosion;
  }

  std::vector<pd::SceneObject*> PaintBalls() { return pd::FindAllWithTag("ExplosionBall"); }
  static pindrelle::ExplosionBallParticleMotor& MotorOf(const pd::SceneObject& ball) {
    return *ball.GetComponent<pindrelle::ExplosionBallParticleMotor>();
  }
  static bool Flying(const pd::SceneObject& ball) { return ball.GetComponent<pd::Rigidbody2D>()->IsSimulated(); }

  /// The sound fields played since the last call, in order.
  static std::vector<std::string> SoundsPlayed() { return test_support::DrainSounds(); }

 private:
  float shotBallBounciness_ = 0.0f;
};

}  // namespace shot_test
