#include "navigation/BackKeyInLevel.h"

#include "common/BehaviourByName.h"
#include "level/GOSButtons.h"
#include "level/PlayerStats.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

void BackKeyInLevel::OnFrame() {
  if (leaving_ || !pd::Input::BackPressed()) return;
  const PlayerStats* stats = pd::FindOfType<PlayerStats>();
  GOSButtons* endButtons = pd::FindOfType<GOSButtons>();
  if (stats && (stats->haveWon() || stats->haveLost()) && endButtons) {
    leaving_ = true;
    endButtons->MenuButton();
    return;
  }
  TogglePause();
}

// The pause menu stops game time; at time scale 0 it is open and the key closes it.
// NOTE: reached by its registered name until the pause menu's class is in the game.
void BackKeyInLevel::TogglePause() {
  const pd::Ref<pd::SceneObject> pauseMenu = FindObjectWithBehaviour("PauseMenuButton");
  const char* operation = pd::Time::TimeScale() == 0.0f ? "Resume" : "PauseMenu";
  if (!CallOperation(pauseMenu, "PauseMenuButton", operation))
    pd::Log::Warning("BackKeyInLevel on " + Object().Name() + ": no pause menu (PauseMenuButton) in this level");
}

}  // namespace pindrelle
