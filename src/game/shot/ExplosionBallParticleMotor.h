#pragma once
// The behaviour on each paint ball of an explosion: a reduced ball motor that bounces a
// limited number of times, shrinks at every contact, keeps or breaks the hit streak, and
// freezes at the contact after the one that spends its budget. It never touches aiming,
// the ball supply or the level state.
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/ParticleEffect.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TrailRenderer.h"

namespace pindrelle {

class BallContorller;

class ExplosionBallParticleMotor : public pd::BehaviourOf<ExplosionBallParticleMotor> {
 public:
  static constexpr const char* kTypeName = "ExplosionBallParticleMotor";

  bool _lastbounce = false;                    ///< the budget has already been found spent once
  float _ballDivider = 2.0f;                   ///< the scale is divided by it at every contact
  std::int32_t _numberOfBounces = 5;           ///< bounce budget (set on the template; no upgrade applies)
  pd::Ref<pd::ParticleEffect> particleSplash;  ///< played at every contact
  pd::Ref<pd::ParticleEffect> bonusSplash;     ///< played on a canvas object while a streak runs
  pd::Ref<pd::TrailRenderer> trailRenderer;    ///< the paint ball's trail (on it or a child)
  pd::Ref<BallContorller> _ballController;     ///< the scene's shot controller (trail materials)

  /// Widens the trail to a random 5..14 times within one second of game time, starting at the
  /// end of this frame (after a win; the ball need not have stopped).
  void widenTheTrail();

  /// Finds the shot controller and the trail, and gives the trail the chosen trail materials.
  void OnStart() override;
  /// Splash, streak, shrink, budget; the contact after the one that spends it freezes the ball.
  void OnContactBegin(const pd::Contact2D& contact) override;

  /// Every field of the data model and the public operation.
  static void Describe(pd::Fields<ExplosionBallParticleMotor>& f);

 private:
  void PlaySplashes(const pd::Contact2D& contact);
  void Shrink();
  void SpendBounce();
  pd::Routine WidenTrail(float maxWidth);
};

}  // namespace pindrelle
