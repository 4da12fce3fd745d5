/*
 * Walks through the red colour's purchase in five steps, each a named operation that hides its own
 * panel and, except for the last, shows the next. No step checks which panel is up, so the order
 * rests on the calls: step 1 opens the pause menu, step 3 buys while it is open, step 4 closes it.
 * OnEnable starts the aim hold, and only the last step starts its release.
 */
#include "tutorials/FifthTutorialManager.h"

#include "tutorials/ColorShopSteps.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void FifthTutorialManager::Describe(pd::Fields<FifthTutorialManager>& f) {
  DescribePanels(f);
  f.Field("isColorRedLocked", &FifthTutorialManager::isColorRedLocked);
  f.Operation("FirstDeactivateAndOpenPauseSecondActivate",
              &FifthTutorialManager::FirstDeactivateAndOpenPauseSecondActivate)
      .Operation("SecondDeactivateThirdActivate", &FifthTutorialManager::SecondDeactivateThirdActivate)
      .Operation("ThirdDeactivateBuyRedColorForthActivate",
                 &FifthTutorialManager::ThirdDeactivateBuyRedColorForthActivate)
      .Operation("ForthDeactivateResumeFifthActivate", &FifthTutorialManager::ForthDeactivateResumeFifthActivate)
      .Operation("FifthAndPainterDeactivate", &FifthTutorialManager::FifthAndPainterDeactivate);
}

void FifthTutorialManager::OnEnable() {
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::Single));
  TutorialPanels::SetShown(painter, true);
  TutorialPanels::ShowFirstOnly(Panels());
}

void FifthTutorialManager::FirstDeactivateAndOpenPauseSecondActivate() {
  TutorialPanels::SetShown(firstTask, false);
  ColorShopSteps::OpenPauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(secondTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::SecondDeactivateThirdActivate() { TutorialPanels::Advance(secondTask, thirdTask); }

void FifthTutorialManager::ThirdDeactivateBuyRedColorForthActivate() {
  // Looked up at the moment of purchase and overwritten on each call, so a reference left from an
  // earlier activation is not used.
  isColorRedLocked = ColorShopSteps::RedColorTile();
  TutorialPanels::SetShown(thirdTask, false);
  ColorShopSteps::UnlockRedColor(isColorRedLocked);
  TutorialPanels::SetShown(forthTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::ForthDeactivateResumeFifthActivate() {
  TutorialPanels::SetShown(forthTask, false);
  ColorShopSteps::ClosePauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(fifthTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::FifthAndPainterDeactivate() {
  TutorialPanels::SetShown(fifthTask, false);
  TutorialPanels::SetShown(painter, false);
  // Waits in game time, which works because step 4 has closed the pause menu by now. The empty
  // callback leaves the object active afterwards.
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, {}));
  TutorialPanels::Click();
}

}  // namespace pindrelle
