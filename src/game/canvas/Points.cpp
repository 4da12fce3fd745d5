// A canvas object: painted and paid by balls of another colour, turned into a special
// obstacle by a streak of paint hits, and acting once on the next launched ball.
#include "canvas/Points.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "canvas/BallBounces.h"
#include "canvas/LevelScore.h"
#include "canvas/PaintExplosion.h"
#include "canvas/ScoreCounter.h"
#include "common/ColourSymbols.h"
#include "common/Saturating.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
// Runs one paintable object from set-up through contacts to its change of kind. A delayed routine
// caches the components and applies the kind flagged in the scene; after that contacts drive
// everything. A contact first spends the current kind, then compares colours, and only a differing
// colour pays, paints and lengthens the streak. The streak is static, so hits on different objects
// build it together and a miss on one of them ends it for all. Popups are made by writing into the
// template's label and then copying the template, so the order of those writes matters.
constexpr double kSetUpDelay = 0.3;         // seconds of game time after start
constexpr double kExtraPointsDelay = 0.25;  // seconds of game time between the two popups
constexpr float kBasePopupFontSize = 36.0f;
constexpr float kBonusPopupFontSize = 50.0f;

// A look the scene left unset is skipped, so the kind operations can switch looks without checking
// each one.
void Show(const pd::Ref<pd::SceneObject>& look, bool shown) {
  if (auto* lookObject = look.Get()) lookObject->SetActive(shown);
}

// A ball without a sprite yields the default colour, which is then compared and painted like a
// real one.
pd::Color SpriteColorOf(const pd::SceneObject& ball) {
  const auto* sprite = ball.GetComponentInChildren<pd::SpriteRenderer>(true);
  return sprite ? sprite->color : pd::Color{};
}
}  // namespace

void Points::Describe(pd::Fields<Points>& f) {
  f.Static("hitsInARow", &hitsInARow);
  f.Field("bonusPointNumber", &Points::bonusPointNumber)
      .Field("textMeshP", &Points::textMeshP)
      .Field("objectSpriteRenderer", &Points::objectSpriteRenderer)
      .Field("boucerObjectSpriteRenderer", &Points::boucerObjectSpriteRenderer)
      .Field("obstaclesCollider", &Points::obstaclesCollider)
      .Field("obstacleAnimator", &Points::obstacleAnimator)
      .Field("thisColor", &Points::thisColor)
      .Field("ballColor", &Points::ballColor)
      .Field("startColor", &Points::startColor)
      .Field("_paintExplosion", &Points::_paintExplosion)
      .Field("statsOfBallThatHit", &Points::statsOfBallThatHit)
      .Field("_scoreCounter", &Points::_scoreCounter)
      .Field("ballThatHit", &Points::ballThatHit)
      .Field("pointsGainedByCollisionOnThisObject", &Points::pointsGainedByCollisionOnThisObject)
      .Field("isObstacleDeafault", &Points::isObstacleDeafault)
      .Field("isObstacleBouncer", &Points::isObstacleBouncer)
      .Field("isObstacleGiver", &Points::isObstacleGiver)
      .Field("isObstacleExplosion", &Points::isObstacleExplosion)
      .Field("bounceAddition", &Points::bounceAddition)
      .Field("isObstacleTaker", &Points::isObstacleTaker)
      .Field("isObstacleMover", &Points::isObstacleMover)
      .Field("moveDistance", &Points::moveDistance)
      .Field("bounceRemoval", &Points::bounceRemoval)
      .Field("moveVertically", &Points::moveVertically)
      .Field("bouncerObstacle", &Points::bouncerObstacle)
      .Field("giverObstacle", &Points::giverObstacle)
      .Field("explosionObstacle", &Points::explosionObstacle)
      .Field("bouncingMaterial", &Points::bouncingMaterial)
      .Field("bounceTaker", &Points::bounceTaker)
      .Field("scorePopup", &Points::scorePopup);
}

void Points::OnStart() { StartRoutine(SetUp()); }

pd::Routine Points::SetUp() {
  co_await pd::WaitSeconds(kSetUpDelay);
  // The parts must be looked up first, because the kind operations work through the references
  // stored here.
  LookUpParts();
  ApplyKindFlaggedInScene();
}

void Points::LookUpParts() {
  obstaclesCollider = Object().GetComponent<pd::Collider2D>();
  objectSpriteRenderer = Object().GetComponent<pd::SpriteRenderer>();
  obstacleAnimator = Object().GetComponent<pd::Animator>();
  const pd::SceneObject* bouncerLook = bouncerObstacle.Get();
  boucerObjectSpriteRenderer = bouncerLook ? bouncerLook->GetComponent<pd::SpriteRenderer>() : nullptr;
  if (explosionObstacle) _paintExplosion = Object().GetComponentInChildren<PaintExplosion>(true);
  // Both colours start as the object's own. MakeBouncer tints the bouncer sprite with ballColor,
  // so a bouncer flagged in the scene shows its own colour before a ball has touched it.
  thisColor = ballColor = OwnColor();
  _scoreCounter = ScoreCounter::Active();
}

// The first true flag wins, and Default is tested first: an object flagged both Default and giver
// becomes Default. Movers and takers are made only here; a streak produces neither.
void Points::ApplyKindFlaggedInScene() {
  if (isObstacleDeafault) {
    MakeDefault();
  } else if (isObstacleBouncer) {
    MakeBouncer();
  } else if (isObstacleGiver) {
    MakeGiver();
  } else if (isObstacleExplosion) {
    MakeExplosion();
  } else if (isObstacleMover) {
    MakeMover();
  } else if (isObstacleTaker) {
    MakeTaker();
  }
}

// --- Kinds: each special kind starts from the whole Default look. ---

void Points::MakeDefault() {
  if (auto* sprite = objectSpriteRenderer.Get()) sprite->SetEnabled(true);
  isObstacleDeafault = true;
  // Clearing isObstacleMover is also the stop signal for a running Move routine, which tests the
  // flag once per frame.
  isObstacleBouncer = isObstacleGiver = isObstacleExplosion = isObstacleTaker = isObstacleMover = false;
  Show(bouncerObstacle, false);
  Show(giverObstacle, false);
  Show(explosionObstacle, false);
  Show(bounceTaker, false);
  if (obstaclesCollider && obstaclesCollider->material) obstaclesCollider->material = nullptr;
}

// The bouncer look replaces the object's own sprite, which is disabled but still holds the
// object's colour for the next contact. MakeDefault has to run first, since it enables that
// sprite, clears the material and hides every look.
void Points::MakeBouncer() {
  MakeDefault();
  if (auto* bouncerSprite = boucerObjectSpriteRenderer.Get()) bouncerSprite->color = ballColor;
  if (auto* animator = obstacleAnimator.Get()) animator->SetTrigger("BiggerBounce");
  Show(bouncerObstacle, true);
  if (auto* collider = obstaclesCollider.Get()) collider->material = bouncingMaterial;
  if (auto* sprite = objectSpriteRenderer.Get()) sprite->SetEnabled(false);
  isObstacleDeafault = false;
  isObstacleBouncer = true;
}

void Points::MakeGiver() {
  MakeDefault();
  if (auto* animator = obstacleAnimator.Get()) animator->SetTrigger("BonusBounce");
  Show(giverObstacle, true);
  isObstacleGiver = true;
  isObstacleDeafault = false;
}

void Points::MakeExplosion() {
  MakeDefault();
  if (auto* animator = obstacleAnimator.Get()) animator->SetTrigger("Explosion");
  Show(explosionObstacle, true);
  isObstacleExplosion = true;
  isObstacleDeafault = false;
}

void Points::MakeMover() {
  MakeDefault();
  // Set after MakeDefault, which clears it, and before the routine starts: Move ends its sliding
  // on the first pass that finds the flag false.
  isObstacleMover = true;
  isObstacleDeafault = false;
  StartRoutine(Move());
}

void Points::MakeTaker() {
  MakeDefault();
  if (auto* animator = obstacleAnimator.Get()) animator->SetTrigger("Spikes");
  Show(bounceTaker, true);
  isObstacleTaker = true;
  isObstacleDeafault = false;
}

// --- A contact ---

void Points::OnContactBegin(const pd::Contact2D& contact) {
  // Before the set-up routine has looked up the parts there is nothing to paint: no ball can
  // be launched that early, and a stray contact is ignored.
  pd::SpriteRenderer* sprite = objectSpriteRenderer.Get();
  if (!sprite || !contact.other) return;
  // Taken before anything paints the sprite; both the miss test and the colour of the bonus popup
  // depend on this earlier value.
  thisColor = sprite->color;
  pd::SceneObject& other = *contact.other;
  const bool launched = other.CompareTag("Ball");
  if (!launched && !other.CompareTag("ExplosionBall")) return;
  ballThatHit = &other;
  // Acting before the colour test means a ball of the same colour also uses up the kind. It also
  // lets a kind earned later in this contact survive until the next launched ball.
  if (launched) ActOnLaunchedBall(other);
  ballColor = SpriteColorOf(other);
  if (pd::SameColor(ballColor, thisColor)) {
    hitsInARow = 0;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMiss();
    return;
  }
  // The streak stays as it is on this path, though a miss after the win still resets it above.
  if (LevelScore::settled) {  // after the win balls still paint, but score nothing
    PaintWithBall(*sprite);
    return;
  }
  // Must precede the bonus: it copies the template while the label holds the base points, and it
  // sets startColor, which the bonus label uses.
  ShowFirstPopup();
  if (hitsInARow > 0) {
    PayStreakBonus(launched);
  } else {
    // AddToScore adds this field on every paying hit, so a bonus left from an earlier streak would
    // be paid again.
    bonusPointNumber = 0;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBasic();
  }
  AddToScore();
  PaintWithBall(*sprite);
  // Counted last, because the bonus and the new kind are both worked out from the hits before this
  // one.
  hitsInARow += 1;
}

void Points::PaintWithBall(pd::SpriteRenderer& sprite) {
  // The bouncer sprite is tinted even while hidden, so both sprites keep the same colour.
  if (auto* bouncerSprite = boucerObjectSpriteRenderer.Get()) bouncerSprite->color = ballColor;
  sprite.color = ballColor;
  ShowColourSymbol(Object(), ballColor, 0.45f * std::min(sprite.size.x, sprite.size.y), sprite.sortingOrder + 4);
}

// The current kind acts once (only the first of explosion, giver, taker), then the object
// is Default again, which also stops a mover.
void Points::ActOnLaunchedBall(pd::SceneObject& ball) {
  statsOfBallThatHit = ball.GetComponent<BallBounces>();
  if (isObstacleExplosion) {
    if (PaintExplosion* explosion = _paintExplosion.Get())
      explosion->TriggerExplosion();
    else
      pd::Log::Warning("Points on " + Object().Name() + ": an explosion obstacle without a PaintExplosion");
  } else if (isObstacleGiver) {
    if (auto* motor = statsOfBallThatHit.Get()) motor->AddBallBounces(bounceAddition);
  } else if (isObstacleTaker) {
    if (auto* motor = statsOfBallThatHit.Get()) motor->RemoveBallBounce(bounceRemoval);
  }
  // Runs for every launched ball, even when no kind acted.
  MakeDefault();
}

pd::WorldText* Points::PopupLabel() {
  if (!textMeshP && scorePopup) textMeshP = scorePopup->GetComponentInChildren<pd::WorldText>(true);
  return textMeshP.Get();
}

void Points::ShowFirstPopup() {
  if (pd::WorldText* label = PopupLabel()) {
    label->color = ballColor;
    label->fontSize = kBasePopupFontSize;
    label->text = std::to_string(pointsGainedByCollisionOnThisObject);
  }
  startColor = thisColor;
  SpawnPopup();
}

void Points::PayStreakBonus(bool byLaunchedBall) {
  const std::int32_t streakBeforeHit = hitsInARow;
  // The halving is an integer division done first. With 10 base points the second hit in a row
  // earns 1 * 5 = 5 and the third 2 * 5 = 10; with 1 base point the half is 0 and so is every
  // bonus.
  bonusPointNumber = hitsInARow * (pointsGainedByCollisionOnThisObject / 2);
  if (pd::WorldText* label = PopupLabel()) {
    label->fontSize = kBonusPopupFontSize;
    label->color = startColor;
    label->text = "+" + std::to_string(bonusPointNumber);
  }
  StartRoutine(ShowExtraPoints());
  // Paint balls of an explosion lengthen the streak and earn the bonus but do not change the kind.
  if (byLaunchedBall) ChangeKindByStreak(streakBeforeHit);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCombo();
}

// The second popup shows whatever the template holds by then.
pd::Routine Points::ShowExtraPoints() {
  co_await pd::WaitSeconds(kExtraPointsDelay);
  SpawnPopup();
}

// Called only with a streak of at least 1, so the last branch means 3 or more. Since paint balls
// count too, a launched ball can skip kinds: one hit followed by two from paint balls makes its
// next hit an explosion obstacle.
void Points::ChangeKindByStreak(std::int32_t streakBeforeHit) {
  if (streakBeforeHit == 1) {
    MakeBouncer();
  } else if (streakBeforeHit == 2) {
    MakeGiver();
  } else {
    MakeExplosion();
  }
}

// Base and bonus go in as one amount: 10 points with a bonus of 5 add 15. LevelScore compares this
// score with its requirement every frame, so this addition is what can open the endpoint.
void Points::AddToScore() {
  LevelScore::score =
      SaturatingAdd(LevelScore::score, SaturatingAdd(pointsGainedByCollisionOnThisObject, bonusPointNumber));
  ScoreCounter::UpdateBounceCount();
  if (auto* counter = _scoreCounter.Get()) counter->UpdateProgressBar();
}

void Points::SpawnPopup() {
  if (scorePopup) pd::Instantiate(*scorePopup, GetTransform().Position(), 0.0f);
}

pd::Color Points::OwnColor() const {
  const pd::SpriteRenderer* sprite = objectSpriteRenderer.Get();
  return sprite ? sprite->color : pd::Color{};
}

// --- The mover: to A in 1 s, a rest, then A to B and back in 2 s per leg, until touched;
// then a glide back to the start within a second. Game time throughout. ---

pd::Routine Points::Move() {
  pd::Transform& t = GetTransform();
  const pd::Vec3 start = t.LocalPosition();
  const pd::Vec3 offset = moveVertically ? pd::Vec3{0.0f, moveDistance, 0.0f} : pd::Vec3{moveDistance, 0.0f, 0.0f};
  const pd::Vec3 a = start - offset;
  const pd::Vec3 b = start + offset;
  enum class Leg { First, AToB, BToA };
  Leg leg = Leg::First;
  float timer = 0.0f;
  for (;;) {
    // The timer runs at half speed, so a full leg from 0 to 1 takes 2 s. The first leg doubles it
    // and is at A when the timer reads 0.5, after 1 s.
    timer += pd::Time::DeltaTime() * 0.5f;
    switch (leg) {
      case Leg::First:
        t.SetPosition(pd::Lerp(start, a, 2.0f * timer));
        break;
      case Leg::AToB:
        t.SetPosition(pd::Lerp(a, b, timer));
        break;
      case Leg::BToA:
        t.SetPosition(pd::Lerp(b, a, timer));
        break;
    }
    if (timer > 1.0f) {
      // The first leg also continues with AToB, since it too has just ended at A.
      leg = leg == Leg::AToB ? Leg::BToA : Leg::AToB;
      timer = 0.0f;
    }
    // Tested after the step, so a touched mover may take one more step before it turns back.
    if (!isObstacleMover) break;
    co_await pd::NextFrame();
  }
  timer = 0.0f;
  while (timer <= 1.0f) {
    co_await pd::NextFrame();
    timer += pd::Time::DeltaTime();
    // Each frame covers a growing share of the distance still left, not of the whole way. With
    // frames of 0.1 s the first closes 10 % and the second 20 % of the rest, leaving 0.9 * 0.8 =
    // 72 %.
    t.SetPosition(pd::Lerp(t.Position(), start, timer));
  }
}

}  // namespace pindrelle
