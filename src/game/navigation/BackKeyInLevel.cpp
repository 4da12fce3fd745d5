/*
 * Polls the back key each frame and turns a press into the end panel's menu button once the level
 * is decided, or into a pause toggle before that. The end buttons and the pause menu are looked up
 * at the press, so no reference is held between frames.
 */
#include "navigation/BackKeyInLevel.h"

#include "level/GOSButtons.h"
#include "level/PauseMenuButton.h"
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
  // A decided level whose end buttons are not found falls through to the pause toggle.
  if (stats && (stats->haveWon() || stats->haveLost()) && endButtons) {
    leaving_ = true;
    endButtons->MenuButton();
    return;
  }
  TogglePause();
}

// The pause menu stops game time; at time scale 0 it is open and the key closes it.
void BackKeyInLevel::TogglePause() {
  PauseMenuButton* pauseMenu = pd::FindOfType<PauseMenuButton>();
  if (!pauseMenu) {
    pd::Log::Warning("BackKeyInLevel on " + Object().Name() + ": no pause menu (PauseMenuButton) in this level");
    return;
  }
  // Only an exact 0 counts as paused: at a slowed 0.5 the key still opens the menu.
  if (pd::Time::TimeScale() == 0.0f) {
    pauseMenu->Resume();
  } else {
    pauseMenu->PauseMenu();
  }
}

}  // namespace pindrelle
