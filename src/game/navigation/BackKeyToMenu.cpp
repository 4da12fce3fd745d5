/*
 * Polls the back key each frame and passes a press to the scene's MenuButtons.
 */
#include "navigation/BackKeyToMenu.h"

#include "navigation/MenuButtons.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

void BackKeyToMenu::OnFrame() {
  if (leaving_ || !pd::Input::BackPressed()) return;
  MenuButtons* buttons = pd::FindOfType<MenuButtons>();
  if (!buttons) {
    pd::Log::Warning("BackKeyToMenu on " + Object().Name() +
                     ": no MenuButtons in this scene, the back key does nothing");
    return;
  }
  // Set only after MenuButtons was found, so a press that failed can be repeated.
  leaving_ = true;
  buttons->MenuButton();
}

}  // namespace pindrelle
