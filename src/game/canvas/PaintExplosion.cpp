// An explosion obstacle's burst: paint balls copied from random templates at the obstacle's
// centre, each pushed off with a random force during its first physics step.
#include "canvas/PaintExplosion.h"

#include <cstddef>
#include <string>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr double kSecondsBetweenPaintBalls = 0.1;  // game time
constexpr float kPositionJitter = 0.1f;            // world units, each axis, both ends included
constexpr int kForceLow = -2000;                   // newtons, each axis, an integer draw
constexpr int kForceHighExcluded = 2000;
}  // namespace

void PaintExplosion::Describe(pd::Fields<PaintExplosion>& f) {
  f.Field("explosionParticles", &PaintExplosion::explosionParticles)
      .Field("amountOfBallParticles", &PaintExplosion::amountOfBallParticles);
  f.Operation("TriggerExplosion", &PaintExplosion::TriggerExplosion);
}

void PaintExplosion::TriggerExplosion() { StartRoutine(Explode()); }

pd::Routine PaintExplosion::Explode() {
  for (std::int32_t i = 0; i < amountOfBallParticles; ++i) {
    co_await pd::WaitSeconds(kSecondsBetweenPaintBalls);
    SendPaintBall();
  }
}

void PaintExplosion::SendPaintBall() {
  const pd::SceneObject* original = ChooseTemplate();
  if (!original) return;
  const float dx = pd::Random::Range(-kPositionJitter, kPositionJitter);
  const float dy = pd::Random::Range(-kPositionJitter, kPositionJitter);
  const pd::Vec3 at = GetTransform().Position() + pd::Vec3{dx, dy, 0.0f};
  pd::SceneObject& paintBall = pd::Instantiate(*original, at, 0.0f);
  const auto fx = static_cast<float>(pd::Random::Range(kForceLow, kForceHighExcluded));
  const auto fy = static_cast<float>(pd::Random::Range(kForceLow, kForceHighExcluded));
  // A continuous force acts during the paint ball's first physics step.
  if (pd::Rigidbody2D* body = paintBall.GetComponent<pd::Rigidbody2D>()) body->AddForce({fx, fy}, pd::ForceMode::Force);
}

// Levels give every explosion at least one template; a missing one is reported and skipped.
const pd::SceneObject* PaintExplosion::ChooseTemplate() const {
  if (explosionParticles.empty()) {
    pd::Log::Warning("PaintExplosion on " + Object().Name() + ": explosionParticles is empty; no paint ball sent");
    return nullptr;
  }
  const int index = pd::Random::Range(0, static_cast<int>(explosionParticles.size()));
  const pd::SceneObject* original = explosionParticles[static_cast<std::size_t>(index)].Get();
  if (!original)
    pd::Log::Warning("PaintExplosion on " + Object().Name() + ": explosionParticles[" + std::to_string(index) +
                     "] is missing; no paint ball sent");
  return original;
}

}  // namespace pindrelle
