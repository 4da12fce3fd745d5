/*
 * Runs a two-panel tutorial whose current step is simply whichever panel is active. OnEnable
 * resets it and starts two timed routines, and OnFrame turns an accepted tap into the step of the
 * panel shown. The last step ends in CanAim, which lets presses through at once and deactivates
 * the object a moment later.
 */
#include "tutorials/ThirdTutorialManager.h"

#include "shot/BallContorller.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void ThirdTutorialManager::Describe(pd::Fields<ThirdTutorialManager>& f) {
  f.Field("firstTask", &ThirdTutorialManager::firstTask)
      .Field("secondTask", &ThirdTutorialManager::secondTask)
      .Field("painter", &ThirdTutorialManager::painter)
      .Field("canGoThroughTutorial", &ThirdTutorialManager::canGoThroughTutorial);
  f.Operation("SkipTutorial", &ThirdTutorialManager::SkipTutorial)
      .Operation("DeactivateFirstTutorial", &ThirdTutorialManager::DeactivateFirstTutorial)
      .Operation("DeactivateSecondTutorialAndEnableShooting",
                 &ThirdTutorialManager::DeactivateSecondTutorialAndEnableShooting);
}

void ThirdTutorialManager::OnEnable() {
  tapCatcher_.Catch(Object());
  canGoThroughTutorial = false;
  // The hold is due at 1.21 s and taps count from 2 s, so no tap can end the tutorial before the
  // hold.
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::WithReclosures));
  TutorialPanels::ShowFirstOnly({firstTask, secondTask});
  StartRoutine(TutorialPanels::AcceptAfter(kTapsAfterSeconds, canGoThroughTutorial));
}

void ThirdTutorialManager::OnFrame() {
  if (!canGoThroughTutorial || !TutorialPanels::Tapped()) return;
  // List order fixes the case numbers: with firstTask hidden and secondTask shown the result is 1;
  // with neither shown it is -1, which lands in default.
  switch (TutorialPanels::FirstShown({firstTask, secondTask})) {
    case 0:
      DeactivateFirstTutorial();
      break;
    case 1:
      DeactivateSecondTutorialAndEnableShooting();
      break;
    default:
      CanAim();  // a tap within the release's wait starts another release
      break;
  }
}

void ThirdTutorialManager::SkipTutorial() {
  aimHold_.DropPendingHold();
  BallContorller::canYouStartAiming = true;
  // The tap catcher needs no release here, since its image sits on this object and goes inactive
  // with it.
  Object().SetActive(false);
}

void ThirdTutorialManager::DeactivateFirstTutorial() { TutorialPanels::Advance(firstTask, secondTask); }

void ThirdTutorialManager::DeactivateSecondTutorialAndEnableShooting() {
  TutorialPanels::SetShown(secondTask, false);
  TutorialPanels::SetShown(painter, false);
  CanAim();
  TutorialPanels::Click();
}

void ThirdTutorialManager::CanAim() {
  tapCatcher_.Release();
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, [this] { Object().SetActive(false); }));
}

}  // namespace pindrelle
