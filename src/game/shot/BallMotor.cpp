#include "shot/BallMotor.h"

#include <algorithm>
#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "canvas/Points.h"
#include "common/BallSupply.h"
#include "common/ColourSymbols.h"
#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "shot/SpawnBall.h"
#include "shot/WidenedTrailOrder.h"

namespace pindrelle {

namespace {
// The launch force is applied at three quarters of the shot's force factor.
constexpr float kLaunchForceShare = 0.75f;
// A giver grows the ball by this factor per bounce added.
constexpr float kGrowthPerBounce = 1.35f;
}  // namespace

void BallMotor::Describe(pd::Fields<BallMotor>& f) {
  f.Field("_playerStats", &BallMotor::_playerStats)
      .Field("_direction", &BallMotor::_direction)
      .Field("_force", &BallMotor::_force)
      .Field("_ballDivider", &BallMotor::_ballDivider)
      .Field("_numberOfBounces", &BallMotor::_numberOfBounces)
      .Field("particleSplash", &BallMotor::particleSplash)
      .Field("bonusSplash", &BallMotor::bonusSplash)
      .Field("continuousParticles", &BallMotor::continuousParticles)
      .Field("_trailRenderer", &BallMotor::_trailRenderer)
      .Field("_ballController", &BallMotor::_ballController)
      .Field("_hasStopped", &BallMotor::_hasStopped);
  // NOTE: RemoveBallBounce() without an argument and ControllSplashesAndSounds(contact) are
  // callable from code only: an operation name takes one form, and a contact is no argument.
  f.Operation("AddBallBounces", &BallMotor::AddBallBounces)
      .Operation("RemoveBallBounce", static_cast<void (BallMotor::*)(int)>(&BallMotor::RemoveBallBounce))
      .Operation("LastBallHandler", &BallMotor::LastBallHandler)
      .Operation("widenTheTrail", &BallMotor::widenTheTrail);
}

// ---- start: the launch ---------------------------------------------------------------------

void BallMotor::OnStart() {
  _ballController = BallContorller::Active();
  _trailRenderer = Object().GetComponentInChildren<pd::TrailRenderer>(true);
  if (_trailRenderer) _trailRenderer->widthMultiplier = 1.0f;
  _force = SpawnBall::power;
  _direction = SpawnBall::moveDirection;
  Launch();
  pd::SceneObject* controller = pd::FindWithTag("GameController");
  _playerStats = controller ? controller->GetComponent<BallSupply>() : nullptr;
  if (_trailRenderer && _ballController) _trailRenderer->materials = _ballController->ballTrailMaterials();
  _numberOfBounces = Read(kNumberOfBounces);
  if (const auto* sprite = Object().GetComponent<pd::SpriteRenderer>())
    ShowColourSymbol(Object(), sprite->color, 0.8f * sprite->size.x, sprite->sortingOrder + 1);
}

void BallMotor::Launch() {
  // A continuous force acts during the next physics step: v = force × fixed step ÷ mass.
  if (pd::Rigidbody2D* body = Object().GetComponent<pd::Rigidbody2D>())
    body->AddForce(_direction * _force * kLaunchForceShare, pd::ForceMode::Force);
}

void BallMotor::AddForceAndTorque(pd::Vec2 directionOfPointer, float torque, float force) {
  pd::Rigidbody2D* body = Object().GetComponent<pd::Rigidbody2D>();
  if (!body) return;
  body->AddForce(directionOfPointer * force, pd::ForceMode::Force);
  body->AddTorque(torque, pd::ForceMode::Impulse);
}

// ---- contacts ------------------------------------------------------------------------------

void BallMotor::OnContactBegin(const pd::Contact2D& contact) {
  pd::Transform& pose = GetTransform();
  pose.SetLocalScale(pose.LocalScale() / _ballDivider);
  ControllSplashesAndSounds(contact);
  StartRoutine(EndOfFrameCheck());
}

void BallMotor::ControllSplashesAndSounds(const pd::Contact2D& contact) {
  if (particleSplash) particleSplash->Play();
  if (!contact.other || !contact.other->CompareTag("Obstacle")) {
    Points::hitsInARow = 0;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMiss();
  } else if (Points::hitsInARow <= 0) {
    Points::hitsInARow = 0;
  } else if (bonusSplash) {
    bonusSplash->Play();
  }
  --_numberOfBounces;
}

pd::Routine BallMotor::EndOfFrameCheck() {
  // Waiting for the end of the frame lets the canvas object's bounces of the same contact count first.
  co_await pd::EndOfFrame();
  LastBallHandler();
  FollowStreakWithParticles();
}

void BallMotor::FollowStreakWithParticles() {
  const auto streak = static_cast<float>(Points::hitsInARow);
  if (continuousParticles) continuousParticles->startSize = 0.8f + 0.4f * streak;
  if (bonusSplash) bonusSplash->startSize = streak;
}

void BallMotor::LastBallHandler() {
  if (_numberOfBounces > 0) return;
  // Two contacts of one frame may both find the budget used up: the ball stops once.
  if (_hasStopped) return;
  _hasStopped = true;
  BallContorller::canYouStartAiming = true;
  if (continuousParticles) continuousParticles->Stop();
  if (pd::Rigidbody2D* body = Object().GetComponent<pd::Rigidbody2D>()) body->SetSimulated(false);
  if (!_playerStats) {
    pd::Log::Warning("BallMotor on " + Object().Name() +
                     ": no PlayerStats on the GameController, the stop is not told");
    return;
  }
  _playerStats->BallStopped();
  if (_playerStats->currentNumberOfBalls() <= 0) _playerStats->GameOver();
}

// ---- growing and shrinking -----------------------------------------------------------------

void BallMotor::AddBallBounces(int multiplier) {
  _numberOfBounces = SaturatingAdd(_numberOfBounces, multiplier);
  for (int i = 0; i < multiplier; ++i) ScaleBy(kGrowthPerBounce);
}

void BallMotor::RemoveBallBounce(int weight) {
  _numberOfBounces = SaturatingSub(_numberOfBounces, weight);
  pd::Transform& pose = GetTransform();
  for (int i = 0; i < weight; ++i) pose.SetLocalScale(pose.LocalScale() / _ballDivider);
}

void BallMotor::RemoveBallBounce() { _numberOfBounces = SaturatingSub(_numberOfBounces, 1); }

void BallMotor::ScaleBy(float factor) {
  pd::Transform& pose = GetTransform();
  pose.SetLocalScale(pose.LocalScale() * factor);
}

// ---- trail widening after a win ------------------------------------------------------------

void BallMotor::widenTheTrail(int ballIndex) {
  if (ballIndex <= 0) {
    pd::Log::Warning("BallMotor.widenTheTrail: ball index " + std::to_string(ballIndex) +
                     " is not 1 or more; no widening");
    return;
  }
  StartRoutine(WidenTrail(static_cast<float>(ballIndex)));
}

pd::Routine BallMotor::WidenTrail(float adjustment) {
  const pd::Ref<pd::Rigidbody2D> body(Object().GetComponent<pd::Rigidbody2D>());
  // NOTE: g++ 12 destroys a capturing lambda written inside a co_await expression twice, so
  // the condition is made first and handed over by name.
  const std::function<bool()> stopped = [body] { return !body || !body->IsSimulated(); };
  co_await pd::WaitUntil(stopped);
  const float maxWidth = pd::Random::Range(25.0f / adjustment, 40.0f - 5.0f * adjustment);
  if (_trailRenderer) _trailRenderer->sortingOrder = kWidenedTrailOrder;
  float timer = 0.0f;
  for (;;) {
    timer += pd::Time::DeltaTime();
    if (_trailRenderer) _trailRenderer->widthMultiplier = 1.0f + (maxWidth - 1.0f) * std::min(timer, 1.0f);
    if (timer > 2.0f) co_return;
    co_await pd::NextFrame();
  }
}

}  // namespace pindrelle
