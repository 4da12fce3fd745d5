#pragma once
// The behaviour on every launched ball: its launch push, its bounce budget, shrinking at every
// contact, the contact splashes and the miss sound, and the stop once the budget is used up.
#include <cstdint>

#include "canvas/BallBounces.h"
#include "common/BallSupply.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ParticleEffect.h"
#include "platform/Physics2D.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TrailRenderer.h"

namespace pindrelle {

class BallContorller;

class BallMotor : public pd::Registered<BallMotor, BallBounces> {
 public:
  static constexpr const char* kTypeName = "BallMotor";

  pd::Ref<BallSupply> _playerStats;            ///< level state on the "GameController" object
  pd::Vec2 _direction{};                       ///< launch direction, from SpawnBall::moveDirection at start
  float _force = 0.0f;                         ///< launch force factor, from SpawnBall::power at start
  float _ballDivider = 2.0f;                   ///< the scale is divided by it at every contact and per bounce removed
  std::int32_t _numberOfBounces = 5;           ///< bounce budget left; replaced at start by "NumberOfBounces"
  pd::Ref<pd::ParticleEffect> particleSplash;  ///< played at every contact
  pd::Ref<pd::ParticleEffect> bonusSplash;     ///< played on a canvas object during a streak; size follows it
  pd::Ref<pd::ParticleEffect> continuousParticles;  ///< runs while flying; size follows the streak
  pd::Ref<pd::TrailRenderer> _trailRenderer;        ///< the ball's trail (on the ball or a child)
  pd::Ref<BallContorller> _ballController;          ///< the scene's shot controller (trail materials)
  bool _hasStopped = false;                         ///< the stop ran: it runs once per ball

  /// Budget += multiplier; the ball grows by 1.35 once per unit (a giver).
  void AddBallBounces(int multiplier) override;
  /// Budget −= weight; the ball shrinks by _ballDivider once per unit (a taker).
  void RemoveBallBounce(int weight) override;
  /// Budget −= 1, nothing else.
  void RemoveBallBounce();
  /// The per-contact effects and the budget decrement.
  void ControllSplashesAndSounds(const pd::Contact2D& contact);
  /// Stops the ball for good when its budget is used up (once per ball).
  void LastBallHandler();
  /// Widens the trail once the ball has stopped, with adjustment ballIndex (1, 2, 3 ...).
  void widenTheTrail(int ballIndex);
  /// Adds the force directionOfPointer × force (acts during the next step) and an angular impulse.
  void AddForceAndTorque(pd::Vec2 directionOfPointer, float torque, float force);

  void OnStart() override;
  void OnContactBegin(const pd::Contact2D& contact) override;

  static void Describe(pd::Fields<BallMotor>& f);

 private:
  void Launch();
  void ScaleBy(float factor);
  pd::Routine EndOfFrameCheck();
  void FollowStreakWithParticles();
  pd::Routine WidenTrail(float adjustment);
};

}  // namespace pindrelle
