#include "tutorials/SeamlessFirstTutorialManager.h"

#include "canvas/LevelScore.h"
#include "level/PlayerStats.h"
#include "platform/Input.h"
#include "shot/BallContorller.h"
#include "tutorials/Demonstration.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void SeamlessFirstTutorialManager::Describe(pd::Fields<SeamlessFirstTutorialManager>& f) {
  f.Field("tutorialStepOne", &SeamlessFirstTutorialManager::tutorialStepOne)
      .Field("tutorialStepTwo", &SeamlessFirstTutorialManager::tutorialStepTwo)
      .Field("tutorialStepThree", &SeamlessFirstTutorialManager::tutorialStepThree)
      .Field("painterImage", &SeamlessFirstTutorialManager::painterImage);
  Demonstration::DescribeState(f);
  f.Operation("SkipTutorial", &SeamlessFirstTutorialManager::SkipTutorial);
}

void SeamlessFirstTutorialManager::OnStart() {
  Demonstration::FindLevel(_ballCOntroller, _playerStats);
  TutorialPanels::SetShown(painterImage, true);
  TutorialPanels::ShowFirstOnly({tutorialStepOne, tutorialStepTwo, tutorialStepThree});
  StartRoutine(TutorialPanels::AcceptAfter(kWaitSeconds, canGoThroughTutorial));
  StartRoutine(EveryFrame());
}

// Runs after the frame steps, so the shot controller has already seen this frame's real touch.
pd::Routine SeamlessFirstTutorialManager::EveryFrame() {
  for (;;) {
    co_await pd::NextFrame();
    if (!canGoThroughTutorial) continue;
    if (TutorialPanels::IsShown(tutorialStepOne)) Demonstrate();
    FollowTheScore();
    HideAtTheEnd();
  }
}

void SeamlessFirstTutorialManager::Demonstrate() {
  if (!_ballCOntroller) return;
  if (!_hasSimulatedButtonDown && _ballCOntroller->KeyAiming()) {
    _hasSimulatedButtonDown = true;  // the keys aim already: there is nothing left to show
    HandOver();
    return;
  }
  if (!_hasSimulatedButtonDown) {
    Demonstration::TouchDown(*_ballCOntroller, drag_);
    _hasSimulatedButtonDown = true;
  } else if (PlayerTookOver()) {
    HandOver();
    return;
  } else if (pd::Input::PointerReleased()) {
    // A touch outside the aim zone ended; its release ended the shown aim too: show it again.
    Demonstration::TouchDown(*_ballCOntroller, drag_);
  }
  // The simulated finger moves only while the player's finger is up.
  if (!pd::Input::PointerHeld() && !_ballCOntroller->KeyAiming()) Demonstration::Hold(*_ballCOntroller, drag_);
}

// Only a touch the shot controller has seen (the gate open) can take the aim over; while a
// step tutorial holds the aim, presses on its buttons leave the demonstration running.
bool SeamlessFirstTutorialManager::PlayerTookOver() const {
  // An aim of the keys takes it over too.
  return BallContorller::canYouStartAiming &&
         ((pd::Input::PointerHeld() && _ballCOntroller->TouchDownInAimZone()) || _ballCOntroller->KeyAiming());
}

void SeamlessFirstTutorialManager::HandOver() {
  _ballCOntroller->HandOverToPlayer();
  TutorialPanels::SetShown(tutorialStepOne, false);
  TutorialPanels::SetShown(tutorialStepTwo, true);
}

void SeamlessFirstTutorialManager::FollowTheScore() {
  if (LevelScore::score < LevelScore::requiredPointsForPublicUse) return;
  TutorialPanels::SetShown(tutorialStepTwo, false);
  TutorialPanels::SetShown(tutorialStepThree, true);
}

void SeamlessFirstTutorialManager::HideAtTheEnd() {
  if (!Demonstration::LevelOver(_playerStats)) return;
  TutorialPanels::SetShown(tutorialStepTwo, false);
  TutorialPanels::SetShown(tutorialStepThree, false);
  TutorialPanels::SetShown(painterImage, false);
}

void SeamlessFirstTutorialManager::OnDisable() {
  Demonstration::EndShownAim(_ballCOntroller, _hasSimulatedButtonDown && TutorialPanels::IsShown(tutorialStepOne));
}

void SeamlessFirstTutorialManager::SkipTutorial() { Object().SetActive(false); }

}  // namespace pindrelle
