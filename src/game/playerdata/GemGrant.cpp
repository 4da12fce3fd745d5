/*
 * Adds granted gems to the shared count and leaves storing and showing to CommitGemAmount.
 */
#include "playerdata/GemGrant.h"

#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "platform/World.h"
#include "playerdata/GemManager.h"

namespace pindrelle {

void GrantGems(int n, pd::Ref<GemManager>& display) {
  if (!display) display = pd::FindOfType<GemManager>();
  if (!display) GemManager::gemAmount = Read(kGemAmount);
  GemManager::gemAmount = SaturatingAdd(GemManager::gemAmount, n);
  // A display found above is passed on, sparing a second search.
  CommitGemAmount(display);
}

}  // namespace pindrelle
