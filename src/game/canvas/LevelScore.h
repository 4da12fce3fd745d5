#pragma once
// The score of the level being played and the points it requires; once the score reaches
// them the level's endpoint lights up and becomes hittable.
#include <cstdint>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class LevelScore : public pd::BehaviourOf<LevelScore> {
 public:
  static constexpr const char* kTypeName = "LevelScore";

  static inline std::int32_t score = 0;                       ///< the level score
  static inline std::int32_t bonusScore = 0;                  ///< the ball bonus paid at a win
  static inline std::int32_t baseScore = 0;                   ///< the score before the ball bonus
  static inline std::int32_t requiredPointsForPublicUse = 0;  ///< copy of pointsNeededToFinishLevel
  /// The win has settled the score (the ball bonus included): nothing adds to it any more, so
  /// the won panel, the HUD and every reward of the win read the one amount.
  static inline bool settled = false;

  std::int32_t pointsNeededToFinishLevel = 0;  ///< points that open the endpoint
  pd::Ref<pd::Collider2D> endCollider;         ///< the endpoint's collider
  pd::Ref<pd::Animator> endpointAnimator;      ///< the endpoint's animations
  pd::Ref<pd::SceneObject> endPoint;           ///< the level's endpoint
  bool wasAnimationActivated = false;          ///< the endpoint has been opened

  /// Every field of the data model, and the four shared statics.
  static void Describe(pd::Fields<LevelScore>& f);

  /// Publishes the requirement, before any start of the level reads it.
  void OnWake() override;
  /// Publishes the requirement and switches the endpoint's collider off.
  void OnStart() override;
  /// Every frame: opens the endpoint the first time the score reaches the requirement.
  void OnFrame() override;

 private:
  void PublishRequirement();
  void CloseEndpoint();
  void OpenEndpoint();
};

}  // namespace pindrelle
