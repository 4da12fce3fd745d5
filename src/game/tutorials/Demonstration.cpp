/*
 * Drives the ball controller with a simulated drag in place of a real touch. TouchDown comes
 * before Hold: it puts the touch at the drag's start and restarts the drag, which Hold then
 * advances by the frame's time.
 */
#include "tutorials/Demonstration.h"

#include "level/PlayerStats.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"

namespace pindrelle::Demonstration {

void FindLevel(pd::Ref<BallContorller>& controller, pd::Ref<PlayerStats>& stats) {
  controller = pd::FindOfType<BallContorller>();
  stats = pd::FindOfType<PlayerStats>();
}

void TouchDown(BallContorller& controller, SimulatedDrag& drag) {
  controller.SimulateTouchDown(drag.From());
  drag.Restart();
}

void Hold(BallContorller& controller, SimulatedDrag& drag) {
  controller.SimulateHold(drag.Advance(pd::Time::DeltaTime()));
}

void EndShownAim(const pd::Ref<BallContorller>& controller, bool demonstrating) {
  // While a real pointer is down the touch is left alone, so the player's own press is not ended
  // here.
  if (demonstrating && controller && !pd::Input::PointerHeld()) controller->EndSimulatedTouch();
}

bool LevelOver(const pd::Ref<PlayerStats>& stats) {
  // Without stats the level counts as not over.
  return stats && (stats->currentNumberOfBallsLeft() <= 0 || stats->haveWon());
}

}  // namespace pindrelle::Demonstration
