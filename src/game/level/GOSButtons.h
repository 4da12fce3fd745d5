#pragma once
// The buttons of a level's end panels: retry, next level, the upgrades shop, the main menu and
// more balls. Each scene change closes the loading curtain first and loads after a fixed delay.
#include <string>

#include "common/AnalyticsParamsField.h"
#include "common/Curtain.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"

namespace pindrelle {

class BallCounter;
class PlayerStats;

class GOSButtons : public pd::BehaviourOf<GOSButtons> {
 public:
  static constexpr const char* kTypeName = "GOSButtons";

  /// Seconds between closing the curtain and loading (real time; game time for a retry, at scale 1).
  static constexpr double kLoadDelaySeconds = 1.15;

  pd::Ref<Curtain> loadingScreen;    ///< the scene's curtain, found at start; may be absent
  pd::Ref<BallCounter> bc;           ///< the ball counter refreshed after more balls (set in the scene)
  pd::Ref<PlayerStats> playerStats;  ///< the level state, found at start
  std::string levelName;             ///< the active scene's name
  /// "LevelName" = levelName, "Time" = the session's elapsed time (ms) when the behaviour started.
  pd::Analytics::Params analyticsDataToSend;

  static void Describe(pd::Fields<GOSButtons>& f);

  /// Finds the curtain and the level state, takes the level's name, builds the dictionary.
  void OnStart() override;

  /// Click, the level again 1.15 s later at normal speed, curtain; "retryWasClicked".
  void RetryButton();
  /// Click, the next build index 1.15 s of real time later, unlocks this level's key; "nextLevelButtonWasClicked".
  void NextLevelButton();
  /// Click, the upgrades shop (build index 3) 1.15 s of real time later.
  void LoadStore();
  /// Click, the main menu (build index 1) 1.15 s of real time later; the standard level-quit event.
  void MenuButton();
  /// Click, the lost and paused panels out of view, normal speed, the extra balls, the icons.
  void GetMoreBalls();

 private:
  pd::Routine ChangeScene(int buildIndex);  // real time
  pd::Routine Reload();                     // game time, at time scale 1
  void HidePanel(pd::SceneObject* panel) const;
};

}  // namespace pindrelle
