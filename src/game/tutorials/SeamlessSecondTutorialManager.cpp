#include "tutorials/SeamlessSecondTutorialManager.h"

#include "level/PlayerStats.h"
#include "platform/Input.h"
#include "shot/BallContorller.h"
#include "tutorials/Demonstration.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void SeamlessSecondTutorialManager::Describe(pd::Fields<SeamlessSecondTutorialManager>& f) {
  f.Field("outOfFrameTask", &SeamlessSecondTutorialManager::outOfFrameTask)
      .Field("secondTask", &SeamlessSecondTutorialManager::secondTask);
  Demonstration::DescribeState(f);
  f.Operation("SkipTutorial", &SeamlessSecondTutorialManager::SkipTutorial);
}

void SeamlessSecondTutorialManager::OnStart() {
  Demonstration::FindLevel(_ballCOntroller, _playerStats);
  TutorialPanels::ShowFirstOnly({outOfFrameTask, secondTask});
  StartRoutine(TutorialPanels::AcceptAfter(kWaitSeconds, canGoThroughTutorial));
  StartRoutine(EveryFrame());
}

// Runs after the frame steps, so the shot controller has already seen this frame's real touch.
pd::Routine SeamlessSecondTutorialManager::EveryFrame() {
  for (;;) {
    co_await pd::NextFrame();
    if (!canGoThroughTutorial) continue;
    if (TutorialPanels::IsShown(outOfFrameTask)) {
      Demonstrate();
    } else if (TutorialPanels::IsShown(secondTask) && pd::Input::PointerWentDown()) {
      SkipTutorial();
      co_return;
    }
    if (Demonstration::LevelOver(_playerStats)) {
      SkipTutorial();
      co_return;
    }
  }
}

void SeamlessSecondTutorialManager::Demonstrate() {
  if (!_ballCOntroller) return;
  // An aim of the keys takes the lesson over as it stands: no shown aim starts under it.
  if (_ballCOntroller->KeyAiming()) {
    _hasSimulatedButtonDown = true;
    TutorialPanels::SetShown(outOfFrameTask, false);
    TutorialPanels::SetShown(secondTask, true);
    return;
  }
  if (!_hasSimulatedButtonDown) {
    Demonstration::TouchDown(*_ballCOntroller, drag_);
    _hasSimulatedButtonDown = true;
  }
  if (pd::Input::PointerReleased()) {
    HandOver();
    return;
  }
  // The simulated finger moves only while the player's finger is up.
  if (pd::Input::PointerHeld()) return;
  Demonstration::Hold(*_ballCOntroller, drag_);
  if (_ballCOntroller->quitAimingHit()) HandOver();
}

// The shown aim ends as a release over the quit-aiming zone ends it: no ball, the zone hides.
void SeamlessSecondTutorialManager::HandOver() {
  _ballCOntroller->EndSimulatedTouch();
  TutorialPanels::SetShown(outOfFrameTask, false);
  TutorialPanels::SetShown(secondTask, true);
}

void SeamlessSecondTutorialManager::OnDisable() {
  Demonstration::EndShownAim(_ballCOntroller, _hasSimulatedButtonDown && TutorialPanels::IsShown(outOfFrameTask));
}

void SeamlessSecondTutorialManager::SkipTutorial() { Object().SetActive(false); }

}  // namespace pindrelle
