#include "tutorials/ColorShopSteps.h"

#include <string>

#include "common/BehaviourByName.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle::ColorShopSteps {

namespace {
constexpr const char* kPauseMenu = "PauseMenuButton";

// The scene's own choice, or else the level's one pause menu.
void CallPauseMenu(const pd::Ref<pd::SceneObject>& pauseMenuScript, const char* operation, const char* who) {
  const pd::Ref<pd::SceneObject> target = pauseMenuScript ? pauseMenuScript : FindObjectWithBehaviour(kPauseMenu);
  if (CallOperation(target, kPauseMenu, operation)) return;
  pd::Log::Warning(std::string(who) + ": pauseMenuScript " +
                   (pauseMenuScript ? "(" + pauseMenuScript->Name() + ") has no PauseMenuButton"
                                    : "is not set and the level has no PauseMenuButton") +
                   ", the pause menu was not asked to " + operation);
}
}  // namespace

void OpenPauseMenu(const pd::Ref<pd::SceneObject>& pauseMenuScript, const char* who) {
  CallPauseMenu(pauseMenuScript, "PauseMenu", who);
}

void ClosePauseMenu(const pd::Ref<pd::SceneObject>& pauseMenuScript, const char* who) {
  CallPauseMenu(pauseMenuScript, "Resume", who);
}

pd::Ref<pd::SceneObject> RedColorTile() { return pd::FindWithTag("RedColorTutorial"); }

void UnlockRedColor(const pd::Ref<pd::SceneObject>& redColorTile) {
  if (!redColorTile) return;
  if (!CallOperation(redColorTile, "IsColorLocked", "UnlockColor"))
    pd::Log::Warning("the object tagged RedColorTutorial (" + redColorTile->Name() +
                     ") has no IsColorLocked; the red colour was not bought");
}

pd::Ref<pd::SceneObject> RedColorChoice() { return pd::FindWithTag("ColorToPickRed"); }

void ChooseRedColor(const pd::Ref<pd::SceneObject>& redColorChoice) {
  if (!redColorChoice) return;
  if (!CallOperation(redColorChoice, "ChooseThisColor", "UseThisColor"))
    pd::Log::Warning("the object tagged ColorToPickRed (" + redColorChoice->Name() +
                     ") has no ChooseThisColor.UseThisColor; the red colour was not chosen");
}

}  // namespace pindrelle::ColorShopSteps
