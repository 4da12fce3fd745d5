/*
 * Runs a four-message tutorial as a small state machine whose state is simply which message is
 * currently shown. Each activation takes the taps, schedules the aim hold and shows the first
 * message; each accepted tap then looks up the first shown message and runs its step. The last
 * step and the skip both end in CanAim, which releases the aim and then switches the object off.
 */
#include "tutorials/ForthTutoarialManager.h"

#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void ForthTutoarialManager::Describe(pd::Fields<ForthTutoarialManager>& f) {
  f.Field("firstMessage", &ForthTutoarialManager::firstMessage)
      .Field("secondMessage", &ForthTutoarialManager::secondMessage)
      .Field("thirdMessage", &ForthTutoarialManager::thirdMessage)
      .Field("ForthdMessage", &ForthTutoarialManager::ForthdMessage)
      .Field("painter", &ForthTutoarialManager::painter)
      .Field("canGoThroughTutorial", &ForthTutoarialManager::canGoThroughTutorial);
  f.Operation("SkipTutorial", &ForthTutoarialManager::SkipTutorial)
      .Operation("FirstDeactivateSecondActivate", &ForthTutoarialManager::FirstDeactivateSecondActivate)
      .Operation("SecondDeactivateThirdActivate", &ForthTutoarialManager::SecondDeactivateThirdActivate)
      .Operation("ThirdDeactivateForthActivate", &ForthTutoarialManager::ThirdDeactivateForthActivate)
      .Operation("DeactivateAll", &ForthTutoarialManager::DeactivateAll);
}

void ForthTutoarialManager::OnEnable() {
  tapCatcher_.Catch(Object());
  releasing_ = false;
  // The hold is due at 1.72 s and taps at 2 s, so on a first activation no tap can step a message
  // before the hold is due.
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::WithReclosures));
  TutorialPanels::SetShown(painter, true);
  TutorialPanels::ShowFirstOnly({firstMessage, secondMessage, thirdMessage, ForthdMessage});
  StartRoutine(TutorialPanels::AcceptAfter(kTapsAfterSeconds, canGoThroughTutorial));
}

void ForthTutoarialManager::OnFrame() {
  if (!canGoThroughTutorial || releasing_ || !TutorialPanels::Tapped()) return;
  // The result is an index into this list, so its order must match the cases below.
  switch (TutorialPanels::FirstShown({firstMessage, secondMessage, thirdMessage, ForthdMessage})) {
    case 0:
      FirstDeactivateSecondActivate();
      break;
    case 1:
      SecondDeactivateThirdActivate();
      break;
    case 2:
      ThirdDeactivateForthActivate();
      break;
    case 3:
      DeactivateAll();
      break;
    default:
      break;
  }
}

void ForthTutoarialManager::SkipTutorial() { CanAim(); }

void ForthTutoarialManager::FirstDeactivateSecondActivate() { TutorialPanels::Advance(firstMessage, secondMessage); }

void ForthTutoarialManager::SecondDeactivateThirdActivate() { TutorialPanels::Advance(secondMessage, thirdMessage); }

void ForthTutoarialManager::ThirdDeactivateForthActivate() { TutorialPanels::Advance(thirdMessage, ForthdMessage); }

void ForthTutoarialManager::DeactivateAll() {
  TutorialPanels::SetShown(ForthdMessage, false);
  TutorialPanels::SetShown(painter, false);
  CanAim();
  TutorialPanels::Click();
}

void ForthTutoarialManager::CanAim() {
  tapCatcher_.Release();
  // Stays set until the next OnEnable; a skip leaves its message shown, and without this flag a
  // tap during the 0.2 s release would still advance it.
  releasing_ = true;
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, [this] { Object().SetActive(false); }));
}

}  // namespace pindrelle
