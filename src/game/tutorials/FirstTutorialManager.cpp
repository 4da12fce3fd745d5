/*
 * Steps the player through three panels beside a painter, holding the aim meanwhile. OnEnable
 * starts the hold and shows the first panel, two operations each advance by one panel, and the
 * last clears the screen, releases the aim and shows afterTheSteps. Each operation also reports
 * the number of the step it finishes.
 */
#include "tutorials/FirstTutorialManager.h"

#include "tutorials/TutorialPanels.h"
#include "tutorials/TutorialStepEvent.h"

namespace pindrelle {

void FirstTutorialManager::Describe(pd::Fields<FirstTutorialManager>& f) {
  f.Field("tutorialStepOne", &FirstTutorialManager::tutorialStepOne)
      .Field("tutorialStepTwo", &FirstTutorialManager::tutorialStepTwo)
      .Field("tutorialStepThree", &FirstTutorialManager::tutorialStepThree)
      .Field("painterImage", &FirstTutorialManager::painterImage)
      .Field("afterTheSteps", &FirstTutorialManager::afterTheSteps);
  f.Operation("DeactivateFirstActivateSecond", &FirstTutorialManager::DeactivateFirstActivateSecond)
      .Operation("DeactivateSecondACtivateThird", &FirstTutorialManager::DeactivateSecondACtivateThird)
      .Operation("DeactivateThirdAndThePainter", &FirstTutorialManager::DeactivateThirdAndThePainter);
}

void FirstTutorialManager::OnEnable() {
  // OnEnable runs at each activation; without this guard, switching the object off and on would
  // return to the first panel and start another hold.
  if (started_) return;
  started_ = true;
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::Single));
  TutorialPanels::SetShown(painterImage, true);
  TutorialPanels::ShowFirstOnly({tutorialStepOne, tutorialStepTwo, tutorialStepThree});
}

void FirstTutorialManager::DeactivateFirstActivateSecond() {
  TutorialPanels::Advance(tutorialStepOne, tutorialStepTwo);
  ReportTutorialStep(1);
}

void FirstTutorialManager::DeactivateSecondACtivateThird() {
  TutorialPanels::Advance(tutorialStepTwo, tutorialStepThree);
  ReportTutorialStep(2);
}

void FirstTutorialManager::DeactivateThirdAndThePainter() {
  // Hides all three panels, not just the third, so none stays up if the steps were pressed out of
  // order.
  for (const auto& panel : {tutorialStepOne, tutorialStepTwo, tutorialStepThree})
    TutorialPanels::SetShown(panel, false);
  TutorialPanels::SetShown(painterImage, false);
  // Only the aim waits for the 0.2 s delay: the routine runs on its own while the lines below
  // report step 3 and show afterTheSteps.
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, {}));
  TutorialPanels::Click();
  ReportTutorialStep(3);
  TutorialPanels::SetShown(afterTheSteps, true);
}

}  // namespace pindrelle
