// The level score and the endpoint's opening: the endpoint's collider stays off until the
// score first reaches the requirement, then the endpoint lights up once and stays open.
#include "canvas/LevelScore.h"

#include "audio/SoundManager.h"

namespace pindrelle {

void LevelScore::Describe(pd::Fields<LevelScore>& f) {
  f.Static("score", &score)
      .Static("bonusScore", &bonusScore)
      .Static("baseScore", &baseScore)
      .Static("requiredPointsForPublicUse", &requiredPointsForPublicUse);
  f.Field("pointsNeededToFinishLevel", &LevelScore::pointsNeededToFinishLevel,
          pd::Between<std::int32_t>(1, 1'000'000))
      .Field("endCollider", &LevelScore::endCollider)
      .Field("endpointAnimator", &LevelScore::endpointAnimator)
      .Field("endPoint", &LevelScore::endPoint)
      .Field("wasAnimationActivated", &LevelScore::wasAnimationActivated);
}

// The requirement is published at wake as well as at start: the endpoint reads it when it
// starts, and every wake of a level runs before any of its starts, so it reads this level's.
void LevelScore::OnWake() { PublishRequirement(); }

void LevelScore::OnStart() {
  PublishRequirement();
  CloseEndpoint();
}

void LevelScore::OnFrame() {
  if (score >= pointsNeededToFinishLevel && !wasAnimationActivated) OpenEndpoint();
}

void LevelScore::PublishRequirement() { requiredPointsForPublicUse = pointsNeededToFinishLevel; }

void LevelScore::CloseEndpoint() {
  const pd::SceneObject* endpoint = endPoint.Get();
  endpointAnimator = endpoint ? endpoint->GetComponent<pd::Animator>() : nullptr;
  endCollider = endpoint ? endpoint->GetComponent<pd::Collider2D>() : nullptr;
  if (auto* collider = endCollider.Get()) collider->SetEnabled(false);
}

void LevelScore::OpenEndpoint() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEnoughPointsSound();
  wasAnimationActivated = true;
  if (auto* animator = endpointAnimator.Get()) animator->SetTrigger("ActivateEndpoint");
  if (auto* collider = endCollider.Get()) collider->SetEnabled(true);
}

}  // namespace pindrelle
