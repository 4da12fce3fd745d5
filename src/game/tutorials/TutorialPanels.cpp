/*
 * Switches tutorial panels by activating their scene objects, and supplies the click and tap
 * checks around them. No state is kept here: progress is read back from which panel is active.
 */
#include "tutorials/TutorialPanels.h"

#include "audio/SoundManager.h"
#include "platform/Input.h"

namespace pindrelle::TutorialPanels {

void SetShown(const pd::Ref<pd::SceneObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void SetShown(const pd::Ref<pd::Image>& painter, bool shown) {
  if (painter) painter->Object().SetActive(shown);
}

bool IsShown(const pd::Ref<pd::SceneObject>& panel) { return panel && panel->ActiveSelf(); }

void ShowFirstOnly(const std::vector<pd::Ref<pd::SceneObject>>& panels) {
  // Goes by position: if the first entry is unset, the others are still hidden.
  for (size_t i = 0; i < panels.size(); ++i) SetShown(panels[i], i == 0);
}

void Advance(const pd::Ref<pd::SceneObject>& from, const pd::Ref<pd::SceneObject>& to) {
  SetShown(from, false);
  SetShown(to, true);
  Click();
}

// Unset panels count as hidden but keep their index, so {hidden, shown} gives 1.
int FirstShown(const std::vector<pd::Ref<pd::SceneObject>>& panels) {
  for (size_t i = 0; i < panels.size(); ++i)
    if (IsShown(panels[i])) return static_cast<int>(i);
  return -1;
}

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

bool Tapped() { return pd::Input::PointerReleased(); }

pd::Routine AcceptAfter(double seconds, bool& accepted) {
  co_await pd::WaitSeconds(seconds);
  accepted = true;
}

}  // namespace pindrelle::TutorialPanels
