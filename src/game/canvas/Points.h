#pragma once
// A paintable canvas object: a ball of another colour paints it and scores; a streak of paint
// hits turns it into a special obstacle (bouncer, giver, explosion) for the next launched ball;
// takers remove bounces and movers slide to and fro until a ball touches them.
#include <cstdint>
#include <memory>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/WorldText.h"

namespace pindrelle {

class PaintExplosion;

class BallBounces;
class ScoreCounter;

class Points : public pd::BehaviourOf<Points> {
 public:
  static constexpr const char* kTypeName = "Points";

  /// The hit streak: paint hits since the last miss, shared by every canvas object and ball.
  static inline std::int32_t hitsInARow = 0;

  std::int32_t bonusPointNumber = 0;                       ///< bonus of the current paint hit
  pd::Ref<pd::WorldText> textMeshP;                        ///< the label of the scorePopup template
  pd::Ref<pd::SpriteRenderer> objectSpriteRenderer;        ///< this object's sprite: its colour is the object's
  pd::Ref<pd::SpriteRenderer> boucerObjectSpriteRenderer;  ///< the sprite of bouncerObstacle
  pd::Ref<pd::Collider2D> obstaclesCollider;               ///< this object's collider
  pd::Ref<pd::Animator> obstacleAnimator;                  ///< "BiggerBounce", "BonusBounce", "Explosion", "Spikes"
  pd::Color thisColor{};                                   ///< the object's colour at the start of the current contact
  pd::Color ballColor{};                                   ///< colour of the last ball that touched it
  pd::Color startColor{};                                  ///< the object's colour before the last paint hit
  /// The child object carrying the PaintExplosion (looked up only when explosionObstacle is set).
  pd::Ref<PaintExplosion> _paintExplosion;
  pd::Ref<BallBounces> statsOfBallThatHit;               ///< motor of the last launched ball that touched it
  pd::Ref<ScoreCounter> _scoreCounter;                   ///< the scene's score display
  pd::Ref<pd::SceneObject> ballThatHit;                  ///< the last ball that touched it
  std::int32_t pointsGainedByCollisionOnThisObject = 1;  ///< base points of one paint hit
  // Kind flags: each kind operation leaves exactly one true; a special object's scene clears
  // isObstacleDeafault and sets its own.
  bool isObstacleDeafault = true;
  bool isObstacleBouncer = false;
  bool isObstacleGiver = false;
  bool isObstacleExplosion = false;
  std::int32_t bounceAddition = 3;  ///< bounces a giver adds
  bool isObstacleTaker = false;
  bool isObstacleMover = false;                             ///< also keeps the mover routine going
  float moveDistance = 1.0f;                                ///< half a mover's travel, world units
  std::int32_t bounceRemoval = 3;                           ///< bounces a taker removes
  bool moveVertically = false;                              ///< a mover travels along y instead of x
  pd::Ref<pd::SceneObject> bouncerObstacle;                 ///< look of a bouncer
  pd::Ref<pd::SceneObject> giverObstacle;                   ///< look of a giver
  pd::Ref<pd::SceneObject> explosionObstacle;               ///< look of an explosion obstacle
  std::shared_ptr<pd::PhysicsMaterial2D> bouncingMaterial;  ///< the collider's material while a bouncer
  pd::Ref<pd::SceneObject> bounceTaker;                     ///< look of a taker (spikes)
  pd::Ref<pd::SceneObject> scorePopup;                      ///< template of the flying score number

  /// Every field of the data model, and the shared streak.
  static void Describe(pd::Fields<Points>& f);

  /// Starts the set-up: 0.3 s of game time later the parts are looked up and the kind applied.
  void OnStart() override;
  /// A ball's touch: the kind acts, then a miss or a paint hit with its points and streak.
  void OnContactBegin(const pd::Contact2D& contact) override;

 private:
  pd::Routine SetUp();  // waits 0.3 s of game time, then looks up the parts and applies the kind
  void LookUpParts();
  void ApplyKindFlaggedInScene();

  void MakeDefault();
  void MakeBouncer();
  void MakeGiver();
  void MakeExplosion();
  void MakeMover();
  void MakeTaker();

  void ActOnLaunchedBall(pd::SceneObject& ball);
  void ShowFirstPopup();
  void PayStreakBonus(bool byLaunchedBall);
  pd::Routine ShowExtraPoints();  // the second popup, 0.25 s of game time later
  void ChangeKindByStreak(std::int32_t streakBeforeHit);
  void AddToScore();
  /// The object (and its bouncer) takes the ball's colour and shows its symbol.
  void PaintWithBall(pd::SpriteRenderer& sprite);

  pd::Routine Move();           // the mover routine
  pd::WorldText* PopupLabel();  // textMeshP, taken from scorePopup when the scene set none
  void SpawnPopup();
  pd::Color OwnColor() const;
};

}  // namespace pindrelle
