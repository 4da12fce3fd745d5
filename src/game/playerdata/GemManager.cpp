/*
 * Keeps one static gem count in step with the store and the scene's labels: loaded at start,
 * written back after each committed change.
 */
#include "playerdata/GemManager.h"

#include <string>

#include "common/StoredKeys.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

void GemManager::Describe(pd::Fields<GemManager>& f) {
  f.Static("gemAmount", &gemAmount);
  f.Field("gemAmountTexts", &GemManager::gemAmountTexts);
  f.Operation("UpdateGemAmountText", &GemManager::UpdateGemAmountText);
}

void GemManager::OnStart() {
  // Overwrites the working count, so a change not yet committed is lost here.
  gemAmount = Read(kGemAmount);
  RefreshLabels();
}

void GemManager::UpdateGemAmountText() {
  Write(kGemAmount, gemAmount);
  RefreshLabels();
}

void GemManager::RefreshLabels() {
  for (const pd::Ref<pd::Text>& label : gemAmountTexts)
    if (label) label->text = std::to_string(gemAmount);
}

void CommitGemAmount(pd::Ref<GemManager>& display) {
  // The find is kept in the caller's reference, so later commits skip the search.
  if (!display) display = pd::FindOfType<GemManager>();
  if (display)
    display->UpdateGemAmountText();
  else
    Write(kGemAmount, GemManager::gemAmount);
}

}  // namespace pindrelle
