// A paint ball of an explosion: splashes and streak like a launched ball, shrinks at every
// contact, and freezes one contact after its budget is spent.
#include "shot/ExplosionBallParticleMotor.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "canvas/Points.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "shot/WidenedTrailOrder.h"

namespace pindrelle {

namespace {
// The widened trail is a whole number of times wider, 5 to 14.
constexpr int kMinWidenedWidth = 5;
constexpr int kMaxWidenedWidthExcluded = 15;
}  // namespace

void ExplosionBallParticleMotor::Describe(pd::Fields<ExplosionBallParticleMotor>& f) {
  f.Field("_lastbounce", &ExplosionBallParticleMotor::_lastbounce)
      .Field("_ballDivider", &ExplosionBallParticleMotor::_ballDivider)
      .Field("_numberOfBounces", &ExplosionBallParticleMotor::_numberOfBounces)
      .Field("particleSplash", &ExplosionBallParticleMotor::particleSplash)
      .Field("bonusSplash", &ExplosionBallParticleMotor::bonusSplash)
      .Field("trailRenderer", &ExplosionBallParticleMotor::trailRenderer)
      .Field("_ballController", &ExplosionBallParticleMotor::_ballController);
  f.Operation("widenTheTrail", &ExplosionBallParticleMotor::widenTheTrail);
}

void ExplosionBallParticleMotor::OnStart() {
  _ballController = BallContorller::Active();
  trailRenderer = Object().GetComponentInChildren<pd::TrailRenderer>(true);
  if (!trailRenderer) return;
  trailRenderer->widthMultiplier = 1.0f;
  if (_ballController) trailRenderer->materials = _ballController->ballTrailMaterials();
}

// ---- contacts ------------------------------------------------------------------------------

void ExplosionBallParticleMotor::OnContactBegin(const pd::Contact2D& contact) {
  PlaySplashes(contact);
  Shrink();
  SpendBounce();
}

// Anything but a canvas object ends the streak, as it does for a launched ball.
void ExplosionBallParticleMotor::PlaySplashes(const pd::Contact2D& contact) {
  if (particleSplash) particleSplash->Play();
  if (!contact.other || !contact.other->CompareTag("Obstacle")) {
    Points::hitsInARow = 0;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMiss();
  } else if (Points::hitsInARow > 0 && bonusSplash) {
    bonusSplash->Play();
  }
}

void ExplosionBallParticleMotor::Shrink() {
  pd::Transform& pose = GetTransform();
  pose.SetLocalScale(pose.LocalScale() / _ballDivider);
}

// The contact that spends the budget only marks it; the next one freezes the ball.
void ExplosionBallParticleMotor::SpendBounce() {
  --_numberOfBounces;
  if (_numberOfBounces > 0) return;
  if (_lastbounce) {
    if (pd::Rigidbody2D* body = Object().GetComponent<pd::Rigidbody2D>()) body->SetSimulated(false);
  }
  _lastbounce = true;
}

// ---- trail widening after a win ------------------------------------------------------------

void ExplosionBallParticleMotor::widenTheTrail() {
  const auto maxWidth = static_cast<float>(pd::Random::Range(kMinWidenedWidth, kMaxWidenedWidthExcluded));
  StartRoutine(WidenTrail(maxWidth));
}

pd::Routine ExplosionBallParticleMotor::WidenTrail(float maxWidth) {
  co_await pd::EndOfFrame();
  if (trailRenderer) trailRenderer->sortingOrder = kWidenedTrailOrder;
  float timer = 0.0f;
  for (;;) {
    timer += pd::Time::DeltaTime();
    if (trailRenderer) trailRenderer->widthMultiplier = 1.0f + (maxWidth - 1.0f) * std::min(timer, 1.0f);
    if (timer > 1.0f) co_return;
    co_await pd::NextFrame();
  }
}

}  // namespace pindrelle
