#pragma once
// The level's goal. The first contact with its collider wins the level: the balls not yet
// launched become bonus points, the level state hears of the win, every ball's trail widens in
// turn, and the win counts towards the next interstitial. The score display keeps the collider
// off until the score reaches the required points.
#include <cstdint>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class PlayerStats;

class LevelWinPoint : public pd::BehaviourOf<LevelWinPoint> {
 public:
  static constexpr const char* kTypeName = "LevelWinPoint";

  /// The win count at or above which the next win shows an interstitial (set in the scene).
  std::int32_t NumberOfTimesBeforeAd = 5;
  /// Wins counted towards the next interstitial; 0 when the application starts, kept across scenes.
  static inline std::int32_t numberOfTimesWon = 0;
  std::int32_t _adjustmentForBallNumber = 0;  ///< bonus points per ball not launched
  bool wasHit = false;                        ///< the endpoint has been reached
  pd::Ref<PlayerStats> playerStats;           ///< the level state, on the object tagged "GameController"
  pd::Ref<pd::Animator> endpointAnimator;     ///< the endpoint's own animations
  pd::Ref<pd::SceneObject> signature;         ///< shown once the endpoint is reached (set in the scene)

  /// Every field, the win counter and the interstitial rule.
  static void Describe(pd::Fields<LevelWinPoint>& f);

  /// Hides the signature, finds the level state, takes the bonus per ball from the required points.
  void OnStart() override;
  /// The win sequence, once: whatever touches the endpoint first wins.
  void OnContactBegin(const pd::Contact2D& contact) override;

  /// Counts a win (1 or 2 at random) until the threshold; then shows "InterstitialOnWin"
  /// unless ad-free time runs, and starts the count again.
  void ShowInterstitialOnWin();

 private:
  void FindPlayerStats();
  void MarkReached();
  void AddBallBonus() const;
  void HandWinToLevelState() const;
  pd::Routine WidenTrails();  // real time, so the win's speed-up does not shorten it
};

}  // namespace pindrelle
