#pragma once
// What the colour tutorials ask of the pause menu and the colour list: opening and closing
// the pause menu, buying the red colour, choosing it.
#include "level/PauseMenuButton.h"
#include "platform/Ref.h"
#include "shop/IsColorLocked.h"
#include "shot/ChooseThisColor.h"

namespace pindrelle::ColorShopSteps {

/// Opens the pause menu (game time stops) through `pauseMenuScript`, or the level's one
/// PauseMenuButton when it is not set; a warning naming `who` when there is none.
void OpenPauseMenu(const pd::Ref<PauseMenuButton>& pauseMenuScript, const char* who);
/// Closes the pause menu (game time runs again), found the same way.
void ClosePauseMenu(const pd::Ref<PauseMenuButton>& pauseMenuScript, const char* who);
/// The colour lock of the object tagged "RedColorTutorial" (the red colour's tile), or null.
pd::Ref<IsColorLocked> RedColorTile();
/// Asks the red colour's lock to buy it (it buys only when the money covers its price);
/// nothing when there is no tile.
void UnlockRedColor(const pd::Ref<IsColorLocked>& redColorTile);
/// The colour button of the object tagged "ColorToPickRed" (the red colour's choice), or null.
pd::Ref<ChooseThisColor> RedColorChoice();
/// Makes the red colour the colour of the next balls; nothing when there is no choice button.
void ChooseRedColor(const pd::Ref<ChooseThisColor>& redColorChoice);

}  // namespace pindrelle::ColorShopSteps
