/*
 * Turns button presses into scene loads, panel changes and analytics events. The play, upgrades
 * and menu handlers close the curtain, play the click and start LoadAfter, which loads the next
 * scene once its delay has passed. OnStart comes before them: it finds the curtain and fills the
 * dictionary their events carry.
 */
#include "navigation/MenuButtons.h"

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "social/CrossPromoManager.h"

namespace pindrelle {

void MenuButtons::Describe(pd::Fields<MenuButtons>& f) {
  f.Field("settingsPanel", &MenuButtons::settingsPanel)
      .Field("analyticsDictionary", &MenuButtons::analyticsDictionary)
      .Field("_loadingScreen", &MenuButtons::_loadingScreen)
      .Field("_crossPromotionManager", &MenuButtons::_crossPromotionManager);
  // The quoted names are how an operation is looked up, so a method can be renamed freely only
  // while its string, odd spelling included, stays the same.
  f.Operation("PlayButton", &MenuButtons::PlayButton)
      .Operation("UpgradesButton", &MenuButtons::UpgradesButton)
      .Operation("ExitButton", &MenuButtons::ExitButton)
      .Operation("MenuButton", &MenuButtons::MenuButton)
      .Operation("OpenSettingsButton", &MenuButtons::OpenSettingsButton)
      .Operation("CloseSettingsButton", &MenuButtons::CloseSettingsButton)
      .Operation("OpenCrossPromotion", &MenuButtons::OpenCrossPromotion)
      .Operation("ReserPrefs", &MenuButtons::ReserPrefs);
}

// The values are taken once: every later event of this visit sends the same ones.
void MenuButtons::OnStart() {
  _crossPromotionManager = pd::FindOfType<CrossPromoManager>(true);
  _loadingScreen = pd::FindOfType<LoadingScreen>();
  // playtimeAt is the moment this behaviour started, not the moment of a press: with a start at 40
  // s and Play pressed at 55 s, "playButton" still reports 40.
  analyticsDictionary = {{"numberOfSessions", pd::Analytics::Installed().SessionCount()},
                         {"sceneName", pd::Scenes::ActiveName()},
                         {"playtimeAt", static_cast<float>(pd::Time::RealTimeSinceStart())}};
  SendStoreEvent("gameStarted", analyticsDictionary);
}

void MenuButtons::OnPause(bool) { SendStoreEvent("gameWasMinimized"); }

void MenuButtons::OnQuit() { SendStoreEvent("gameClosedWithoutButton"); }

// --- Scene changes ---

void MenuButtons::PlayButton() {
  CloseCurtain();
  SoundManager::PlayButtonClickIfAny();
  // StartRoutine does not hold up the handler for the delay, so the event below goes out before
  // the scene is loaded.
  StartRoutine(LoadAfter(kForwardDelaySeconds, "LevelSelect"));
  SendStoreEvent("playButton", analyticsDictionary);
}

void MenuButtons::UpgradesButton() {
  CloseCurtain();
  SoundManager::PlayButtonClickIfAny();
  StartRoutine(LoadAfter(kForwardDelaySeconds, "UpgradeSelect"));
  SendStoreEvent("upgradeButton", analyticsDictionary);
}

void MenuButtons::ExitButton() {
  CloseCurtain();
  SoundManager::PlayButtonClickIfAny();
  pd::Application::Quit();
  SendStoreEvent("quitButton", analyticsDictionary);
}

void MenuButtons::MenuButton() {
  CloseCurtain();
  SoundManager::PlayButtonClickIfAny();
  StartRoutine(LoadAfter(kBackDelaySeconds, "Menu"));
  SendStoreEvent("menuButton", analyticsDictionary);
}

// Every menu-type scene carries a curtain; without one the change simply happens uncovered.
void MenuButtons::CloseCurtain() const {
  if (_loadingScreen) _loadingScreen->CLoseTheCurtain();
}

// sceneName is taken by value because the routine outlives the caller's statement; a reference or
// view could dangle by the time the wait ends.
pd::Routine MenuButtons::LoadAfter(double gameSeconds, std::string sceneName) {
  // The wait follows the time scale: at scale 0.5 a delay of 1.2 lasts 2.4 real seconds, and at 0
  // it does not end.
  co_await pd::WaitSeconds(gameSeconds);
  pd::Scenes::Load(sceneName);
}

// --- Panels ---

void MenuButtons::OpenSettingsButton() {
  SoundManager::PlayButtonClickIfAny();
  // The state test only spares a repeated SetActive; the click and the event happen even when the
  // panel is already open.
  if (settingsPanel && !settingsPanel->ActiveSelf()) settingsPanel->SetActive(true);
  SendStoreEvent("openSettingsButton");
}

void MenuButtons::CloseSettingsButton() {
  SoundManager::PlayButtonClickIfAny();
  if (settingsPanel && settingsPanel->ActiveSelf()) settingsPanel->SetActive(false);
  SendStoreEvent("closeSettingsButton");
}

void MenuButtons::OpenCrossPromotion() {
  if (CrossPromoManager* manager = _crossPromotionManager.Get())
    manager->ShowCrossPromoPopup();
  else
    pd::Log::Warning("MenuButtons on " + Object().Name() + ": no cross-promotion manager to open");
}

// The in-memory values of the running game stay; their owners read the empty store next time.
void MenuButtons::ReserPrefs() { pd::Prefs::DeleteAll(); }

}  // namespace pindrelle
