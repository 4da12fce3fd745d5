// The endpoint: the win, the ball bonus, the trails widening one after another, and the
// interstitial that comes every few wins.
#include "level/LevelWinPoint.h"

#include <vector>

#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "common/Saturating.h"
#include "level/InterstitialRule.h"
#include "level/PlayerStats.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "shot/BallMotor.h"
#include "shot/ExplosionBallParticleMotor.h"

namespace pindrelle {

namespace {
constexpr const char* kInterstitialPlacement = "InterstitialOnWin";
constexpr double kTrailStepSeconds = 0.1;      // real time between two balls
constexpr double kLastBallPauseSeconds = 1.0;  // real time, before the first-collected ball
}  // namespace

void LevelWinPoint::Describe(pd::Fields<LevelWinPoint>& f) {
  f.Field("NumberOfTimesBeforeAd", &LevelWinPoint::NumberOfTimesBeforeAd);
  f.Static("numberOfTimesWon", &numberOfTimesWon);
  f.Field("_adjustmentForBallNumber", &LevelWinPoint::_adjustmentForBallNumber)
      .Field("wasHit", &LevelWinPoint::wasHit)
      .Field("playerStats", &LevelWinPoint::playerStats)
      .Field("endpointAnimator", &LevelWinPoint::endpointAnimator)
      .Field("signature", &LevelWinPoint::signature);
  f.Operation("ShowInterstitialOnWin", &LevelWinPoint::ShowInterstitialOnWin);
}

// The score display publishes the required points when it wakes, and every wake of a level
// runs before any of its starts, so this reads the current level's requirement.
void LevelWinPoint::OnStart() {
  if (pd::SceneObject* shown = signature.Get()) shown->SetActive(false);
  FindPlayerStats();
  _adjustmentForBallNumber = LevelScore::requiredPointsForPublicUse / 3;
  endpointAnimator = Object().GetComponent<pd::Animator>();
}

void LevelWinPoint::FindPlayerStats() {
  pd::SceneObject* controller = pd::FindWithTag("GameController");
  playerStats = controller ? controller->GetComponent<PlayerStats>() : nullptr;
  if (!playerStats)
    pd::Log::Warning("LevelWinPoint on " + Object().Name() +
                     ": no PlayerStats on an object tagged GameController; a win pays no ball bonus and ends nothing");
}

void LevelWinPoint::OnContactBegin(const pd::Contact2D&) {
  if (wasHit) return;
  StartRoutine(WidenTrails());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayVictorySound();
  MarkReached();
  AddBallBonus();
  HandWinToLevelState();
  ShowInterstitialOnWin();
}

void LevelWinPoint::MarkReached() {
  wasHit = true;
  if (pd::Animator* animator = endpointAnimator.Get()) animator->SetTrigger("HideEndpoint");
  if (pd::SceneObject* shown = signature.Get()) shown->SetActive(true);
}

// The balls the player did not need become points; the score before them stays readable.
void LevelWinPoint::AddBallBonus() const {
  const PlayerStats* stats = playerStats.Get();
  const std::int32_t ballsLeft = stats ? stats->currentNumberOfBalls() : 0;
  LevelScore::baseScore = LevelScore::score;
  LevelScore::bonusScore = SaturatingMul(_adjustmentForBallNumber, ballsLeft);
  LevelScore::score = SaturatingAdd(LevelScore::score, LevelScore::bonusScore);
}

// The level state pays the money of the score that now includes the bonus.
void LevelWinPoint::HandWinToLevelState() const {
  if (PlayerStats* stats = playerStats.Get()) stats->GameWon();
}

void LevelWinPoint::ShowInterstitialOnWin() {
  InterstitialOccasion(numberOfTimesWon, NumberOfTimesBeforeAd, 1, 2, kInterstitialPlacement);
}

// From the last ball collected to the first, 0.1 s apart, with a longer pause before the
// first one; then the paint balls of explosions, 0.1 s apart.
pd::Routine LevelWinPoint::WidenTrails() {
  co_await pd::EndOfFrame();
  std::vector<pd::Ref<BallMotor>> balls;
  for (BallMotor* motor : pd::FindAllOfType<BallMotor>()) balls.emplace_back(motor);
  std::vector<pd::Ref<ExplosionBallParticleMotor>> paintBalls;
  for (ExplosionBallParticleMotor* motor : pd::FindAllOfType<ExplosionBallParticleMotor>())
    paintBalls.emplace_back(motor);

  const int count = static_cast<int>(balls.size());
  for (int visit = 1; visit <= count; ++visit) {
    if (visit == count) co_await pd::WaitRealSeconds(kLastBallPauseSeconds);
    co_await pd::WaitRealSeconds(kTrailStepSeconds);
    if (BallMotor* motor = balls[static_cast<std::size_t>(count - visit)].Get()) motor->widenTheTrail(visit);
  }
  for (const pd::Ref<ExplosionBallParticleMotor>& paintBall : paintBalls) {
    if (ExplosionBallParticleMotor* motor = paintBall.Get()) motor->widenTheTrail();
    co_await pd::WaitRealSeconds(kTrailStepSeconds);
  }
}

}  // namespace pindrelle
