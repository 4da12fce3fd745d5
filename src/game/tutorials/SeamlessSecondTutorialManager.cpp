#include "tutorials/SeamlessSecondTutorialManager.h"

#include "level/PlayerStats.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void SeamlessSecondTutorialManager::Describe(pd::Fields<SeamlessSecondTutorialManager>& f) {
  f.Field("outOfFrameTask", &SeamlessSecondTutorialManager::outOfFrameTask)
      .Field("secondTask", &SeamlessSecondTutorialManager::secondTask)
      .Field("_ballCOntroller", &SeamlessSecondTutorialManager::_ballCOntroller)
      .Field("_playerStats", &SeamlessSecondTutorialManager::_playerStats)
      .Field("canGoThroughTutorial", &SeamlessSecondTutorialManager::canGoThroughTutorial)
      .Field("_hasSimulatedButtonDown", &SeamlessSecondTutorialManager::_hasSimulatedButtonDown);
  f.Operation("SkipTutorial", &SeamlessSecondTutorialManager::SkipTutorial);
}

void SeamlessSecondTutorialManager::OnStart() {
  _ballCOntroller = pd::FindOfType<BallContorller>();
  _playerStats = pd::FindOfType<PlayerStats>();
  TutorialPanels::ShowFirstOnly({outOfFrameTask, secondTask});
  StartRoutine(WaitWithTutorial());
  StartRoutine(EveryFrame());
}

pd::Routine SeamlessSecondTutorialManager::WaitWithTutorial() {
  co_await pd::WaitSeconds(kWaitSeconds);
  canGoThroughTutorial = true;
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
    if (_playerStats && (_playerStats->currentNumberOfBallsLeft() <= 0 || _playerStats->haveWon())) {
      SkipTutorial();
      co_return;
    }
  }
}

void SeamlessSecondTutorialManager::Demonstrate() {
  if (!_ballCOntroller) return;
  if (!_hasSimulatedButtonDown) {
    _ballCOntroller->SimulateTouchDown(kTouchDownAt);
    drag_.Restart();
    _hasSimulatedButtonDown = true;
  }
  if (pd::Input::PointerReleased()) {
    HandOver();
    return;
  }
  // The simulated finger moves only while the player's finger is up.
  if (pd::Input::PointerHeld()) return;
  _ballCOntroller->SimulateHold(drag_.Advance(pd::Time::DeltaTime()));
  if (_ballCOntroller->quitAimingHit()) HandOver();
}

// The shown aim ends as a release over the quit-aiming zone ends it: no ball, the zone hides.
void SeamlessSecondTutorialManager::HandOver() {
  _ballCOntroller->EndSimulatedTouch();
  TutorialPanels::SetShown(outOfFrameTask, false);
  TutorialPanels::SetShown(secondTask, true);
}

void SeamlessSecondTutorialManager::OnDisable() {
  const bool demonstrating = _hasSimulatedButtonDown && TutorialPanels::IsShown(outOfFrameTask);
  if (demonstrating && _ballCOntroller && !pd::Input::PointerHeld()) _ballCOntroller->EndSimulatedTouch();
}

void SeamlessSecondTutorialManager::SkipTutorial() { Object().SetActive(false); }

}  // namespace pindrelle
