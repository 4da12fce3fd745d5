#pragma once
// What the colour tutorials ask of the pause menu and the colour list: opening and closing
// the pause menu, buying the red colour, choosing it. The pause menu and the colour tiles
// are reached by their behaviours' registered names.
// NOTE: once the pause menu (PauseMenuButton) and the colour lock (IsColorLocked) classes are
// in the game, these should hold typed references and call them directly.
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pindrelle::ColorShopSteps {

/// Opens the pause menu (game time stops) through `pauseMenuScript`, or the level's one
/// PauseMenuButton when it is not set; a warning naming `who` when there is none.
void OpenPauseMenu(const pd::Ref<pd::SceneObject>& pauseMenuScript, const char* who);
/// Closes the pause menu (game time runs again), found the same way.
void ClosePauseMenu(const pd::Ref<pd::SceneObject>& pauseMenuScript, const char* who);
/// The object tagged "RedColorTutorial" (the red colour's tile), or null.
pd::Ref<pd::SceneObject> RedColorTile();
/// Asks the red colour's lock to buy it (it buys only when the money covers the next price);
/// nothing when there is no tile.
void UnlockRedColor(const pd::Ref<pd::SceneObject>& redColorTile);
/// The object tagged "ColorToPickRed" (the red colour's choice button), or null.
pd::Ref<pd::SceneObject> RedColorChoice();
/// Makes the red colour the colour of the next balls through its choice button; nothing
/// when there is none.
void ChooseRedColor(const pd::Ref<pd::SceneObject>& redColorChoice);

}  // namespace pindrelle::ColorShopSteps
