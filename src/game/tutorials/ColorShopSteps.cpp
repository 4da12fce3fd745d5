/*
 * Carries out single tutorial actions on the pause menu and the red colour's parts. The pause menu
 * is resolved anew at every call, while each red part has a finder that returns a Ref and an
 * action that takes it back. A caller can therefore look a part up once and use it later.
 */
#include "tutorials/ColorShopSteps.h"

#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle::ColorShopSteps {

namespace {
// The scene's own choice, or else the level's one pause menu.
PauseMenuButton* PauseMenuOf(const pd::Ref<PauseMenuButton>& pauseMenuScript, const char* who) {
  PauseMenuButton* menu = pauseMenuScript ? pauseMenuScript.Get() : pd::FindOfType<PauseMenuButton>();
  // The callers skip their action on null, so a level without a pause menu gets this warning and
  // nothing else.
  if (!menu) pd::Log::Warning(std::string(who) + ": no pause menu (PauseMenuButton) in this level");
  return menu;
}

// Gives an empty Ref when no object has the tag; the actions below accept that and do nothing.
template <class T>
pd::Ref<T> TaggedPart(const char* tag) {
  pd::SceneObject* object = pd::FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void OpenPauseMenu(const pd::Ref<PauseMenuButton>& pauseMenuScript, const char* who) {
  if (PauseMenuButton* menu = PauseMenuOf(pauseMenuScript, who)) menu->PauseMenu();
}

void ClosePauseMenu(const pd::Ref<PauseMenuButton>& pauseMenuScript, const char* who) {
  if (PauseMenuButton* menu = PauseMenuOf(pauseMenuScript, who)) menu->Resume();
}

pd::Ref<IsColorLocked> RedColorTile() { return TaggedPart<IsColorLocked>("RedColorTutorial"); }

void UnlockRedColor(const pd::Ref<IsColorLocked>& redColorTile) {
  if (redColorTile) redColorTile->UnlockColor();
}

pd::Ref<ChooseThisColor> RedColorChoice() { return TaggedPart<ChooseThisColor>("ColorToPickRed"); }

void ChooseRedColor(const pd::Ref<ChooseThisColor>& redColorChoice) {
  if (redColorChoice) redColorChoice->UseThisColor();
}

}  // namespace pindrelle::ColorShopSteps
