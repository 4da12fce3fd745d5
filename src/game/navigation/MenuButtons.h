#pragma once
// The buttons of the main menu and of the other menu-type scenes: play, upgrades, exit, back
// to the menu, the settings panel, the cross-promotion popup and the progress reset. Every
// press is reported to analytics; every scene change closes the curtain first.
#include <string>

#include "common/AnalyticsParamsField.h"
#include "navigation/LoadingScreen.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class CrossPromoManager;

class MenuButtons : public pd::BehaviourOf<MenuButtons> {
 public:
  static constexpr const char* kTypeName = "MenuButtons";

  /// Game seconds between closing the curtain and loading the level list or the shop.
  static constexpr double kForwardDelaySeconds = 1.2;
  /// Game seconds between closing the curtain and loading the menu.
  static constexpr double kBackDelaySeconds = 1.15;

  pd::Ref<pd::SceneObject> settingsPanel;  ///< shown and hidden by two buttons (set in the scene)
  /// "numberOfSessions", "sceneName", "playtimeAt" (real seconds since start), taken at start.
  pd::Analytics::Params analyticsDictionary;
  pd::Ref<LoadingScreen> _loadingScreen;  ///< the scene's curtain, found at start
  /// The cross-promotion manager, found at start (it survives scene loads).
  pd::Ref<CrossPromoManager> _crossPromotionManager;

  static void Describe(pd::Fields<MenuButtons>& f);

  /// Finds the cross-promotion manager and the curtain, builds the dictionary, "gameStarted".
  void OnStart() override;
  /// "gameWasMinimized", for going to the background and coming back alike.
  void OnPause(bool paused) override;
  /// "gameClosedWithoutButton".
  void OnQuit() override;

  /// Curtain, click, "LevelSelect" 1.2 s of game time later; "playButton".
  void PlayButton();
  /// Curtain, click, "UpgradeSelect" 1.2 s of game time later; "upgradeButton".
  void UpgradesButton();
  /// Curtain, click, quits the application; "quitButton".
  void ExitButton();
  /// Curtain, click, "Menu" 1.15 s of game time later; "menuButton".
  void MenuButton();
  /// Click, shows the settings panel; "openSettingsButton".
  void OpenSettingsButton();
  /// Click, hides the settings panel; "closeSettingsButton".
  void CloseSettingsButton();
  /// Shows the cross-promotion popup.
  void OpenCrossPromotion();
  /// Erases every stored value (bound to the confirmation of the reset-progress panel).
  void ReserPrefs();

 private:
  void CloseCurtain() const;
  pd::Routine LoadAfter(double gameSeconds, std::string sceneName);
};

}  // namespace pindrelle
