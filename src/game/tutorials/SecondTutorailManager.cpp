/*
 * Steps a two-panel tutorial: activation starts the aim hold and shows the first panel, and the
 * two operations registered in Describe then swap the panels and end the tutorial by starting the
 * aim release. Both delays run as routines on this behaviour, sharing aimHold_.
 */
#include "tutorials/SecondTutorailManager.h"

#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void SecondTutorailManager::Describe(pd::Fields<SecondTutorailManager>& f) {
  f.Field("ouOfFrameTask", &SecondTutorailManager::ouOfFrameTask)
      .Field("secondTask", &SecondTutorailManager::secondTask)
      .Field("painter", &SecondTutorailManager::painter);
  f.Operation("DeactivateFirstActivateSecond", &SecondTutorailManager::DeactivateFirstActivateSecond)
      .Operation("DeactivateSecondAndPainter", &SecondTutorailManager::DeactivateSecondAndPainter);
}

void SecondTutorailManager::OnEnable() {
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::Single));
  TutorialPanels::ShowFirstOnly({ouOfFrameTask, secondTask});
}

void SecondTutorailManager::DeactivateFirstActivateSecond() { TutorialPanels::Advance(ouOfFrameTask, secondTask); }

void SecondTutorailManager::DeactivateSecondAndPainter() {
  TutorialPanels::SetShown(secondTask, false);
  TutorialPanels::SetShown(painter, false);
  // Passes no follow-up, so this tutorial's object is not deactivated here, unlike in
  // ThirdTutorialManager.
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, {}));
  TutorialPanels::Click();
}

}  // namespace pindrelle
