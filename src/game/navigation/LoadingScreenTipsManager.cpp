/*
 * Switches tip objects so that the one at a static index shows; the index is shared by all
 * instances, OnStart reads it and ChangeShownTip replaces it.
 */
#include "navigation/LoadingScreenTipsManager.h"

#include "platform/Random.h"

namespace pindrelle {

void LoadingScreenTipsManager::Describe(pd::Fields<LoadingScreenTipsManager>& f) {
  f.Field("tipObjects", &LoadingScreenTipsManager::tipObjects);
  f.Static("currentTip", &currentTip);
  f.Operation("ChangeShownTip", &LoadingScreenTipsManager::ChangeShownTip);
}

void LoadingScreenTipsManager::OnStart() { SetTipActive(currentTip, true); }

void LoadingScreenTipsManager::ChangeShownTip() {
  // Hides all of them, not just the current one, as the scene may have left others active.
  for (const auto& tip : tipObjects)
    if (tip) tip->SetActive(false);
  // With 4 tips the index is 0 to 3, and the same tip may come up again.
  currentTip = pd::Random::Range(0, static_cast<int>(tipObjects.size()));
  SetTipActive(currentTip, true);
}

// An index past the list (a scene with fewer tips than the last one) shows nothing.
void LoadingScreenTipsManager::SetTipActive(int index, bool active) const {
  if (index < 0 || index >= static_cast<int>(tipObjects.size())) return;
  if (pd::SceneObject* tip = tipObjects[static_cast<size_t>(index)].Get()) tip->SetActive(active);
}

}  // namespace pindrelle
