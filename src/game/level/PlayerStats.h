#pragma once
// The referee of one level, on the object tagged "GameController": counts the balls, decides
// the win or the loss (the first to come locks the other out), plays out the end of the level
// (speed-up, end panel, two-stage panel animation), pays the money a win earns and sends the
// level's analytics events.
#include <cstdint>
#include <string>
#include <vector>

#include "common/AnalyticsParamsField.h"
#include "common/BallSupply.h"
#include "platform/Analytics.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// The local position of a shown end panel (won, lost, the painting): where its parent is.
inline constexpr pd::Vec3 kEndPanelShown{0.0f, 0.0f, 0.0f};

class LevelWon;
class LossOccasion;

class PlayerStats : public pd::Registered<PlayerStats, BallSupply> {
 public:
  static constexpr const char* kTypeName = "PlayerStats";

  std::int32_t numberOfBalls = 3;  ///< balls the level starts with (set in the scene)

  /// Balls not yet launched.
  std::int32_t currentNumberOfBalls() const override { return currentNumberOfBalls_; }
  /// Balls not yet stopped (in flight, or not yet launched).
  std::int32_t currentNumberOfBallsLeft() const { return currentNumberOfBallsLeft_; }
  /// The level has been won.
  bool haveWon() const { return haveWon_; }
  /// Cleared by a reward that lets play go on after a loss.
  void SetHaveWon(bool won) { haveWon_ = won; }
  /// The level has been lost.
  bool haveLost() const { return haveLost_; }
  bool LevelOver() const override { return haveWon_ || haveLost_; }
  /// Cleared by a reward that lets play go on after a loss.
  void SetHaveLost(bool lost) { haveLost_ = lost; }
  /// Balls one extra-ball reward adds (extraBalls).
  std::int32_t ExtraBallsPerReward() const override { return extraBalls; }

  /// The active scene's name, set when a level wakes.
  static inline std::string currentLevelName;

  std::int32_t extraBalls = 0;            ///< balls one extra-ball reward adds (set in the scene)
  std::int32_t _thisSceneHighScore = 0;   ///< the level's stored high score, read at wake
  pd::Ref<pd::SceneObject> gameOverUI;    ///< the lost panel (with an Animator)
  pd::Ref<pd::SceneObject> gameWonUI;     ///< the won panel (with an Animator)
  pd::Ref<pd::SceneObject> gamePausedUI;  ///< the paused panel
  pd::Ref<pd::SceneObject> popupPanel;    ///< a pop-up panel, activated at wake
  std::vector<pd::Ref<pd::SceneObject>> miscObjectsToDeactivate;  ///< hidden while an end panel is up
  std::vector<pd::Ref<pd::SceneObject>> miscObjectsToMove;        ///< pushed out of view by MoveMiscObjects
  /// The loss interstitial on this object, taken at wake.
  pd::Ref<LossOccasion> lossInterstitial;
  /// The win settlement; found in the scene when not set.
  pd::Ref<LevelWon> lw;
  pd::Ref<pd::Animator> victoryAnimator;  ///< the Animator of gameWonUI
  pd::Ref<pd::Animator> defeatAnimator;   ///< the Animator of gameOverUI
  /// "timeSinceStart" (real seconds since the application started, at wake) and, after a
  /// win, "BallsLeft".
  pd::Analytics::Params mainParametersTosendWithAnalytics;

  /// Every field and property of the data model, the level name and the operations.
  static void Describe(pd::Fields<PlayerStats>& f);

  /// Before any start of the level: resets the level, takes its supply, starts the panels.
  void OnWake() override;
  /// Analytics "gameWasMinimized" (paused) or "gameWasMaximized" (resumed).
  void OnPause(bool paused) override;
  /// Analytics "quitWithing" + the level's name, with the parameters.
  void OnQuit() override;

  /// One launch took ballsUsed balls from the supply.
  void UseBalls(int ballsUsed) override;
  /// A launched ball used up its bounces.
  void BallStopped() override;
  /// The loss sequence; ignored once the level is won.
  void GameOver() override;
  /// The win sequence; ignored once the level is lost.
  void GameWon();
  /// An extra-ball reward: extraBalls more to launch, one more left to stop.
  void addBalls();
  /// Deactivates every set object of miscObjectsToDeactivate.
  void DeactivateMiscObjects();
  /// Activates every set object of miscObjectsToDeactivate.
  void ActivateMiscObjects();
  /// Adds (2000, 0, 0) to the world position of every set object of miscObjectsToMove.
  void MoveMiscObjects();
  /// The gems-on-high-score reward: "GotThreeGemsTrigger" on the won panel and its sound.
  void GotGemsAnimationEffect();
  /// Starts the end routine as for a win.
  void ShowWin();

 private:
  void ResetLevelState();
  void FindLevelWon();
  void LabelMoreBallsButtons() const;
  void TakePanelAnimators();
  void SendLevelStart();
  void PayMoneyOfWin() const;

  pd::Routine ActivatePanels();    // game time: 0.5 s, 0.1 s, 0.1 s
  pd::Routine EndLevel(bool won);  // the end routine
  void EndAimInProgress() const;
  void ShowPanel(const pd::Ref<pd::SceneObject>& panel) const;
  void FireTrigger(const pd::Ref<pd::Animator>& animator, const char* trigger) const;

  std::int32_t currentNumberOfBalls_ = 0;
  std::int32_t currentNumberOfBallsLeft_ = 0;
  bool haveWon_ = false;
  bool haveLost_ = false;
};

}  // namespace pindrelle
