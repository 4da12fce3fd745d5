/*
 * Adds granted gems to the shared working count, loading that count from the store first when no
 * GemManager is found.
 */
#include "common/GemGrant.h"

#include "platform/World.h"
#include "playerdata/GemManager.h"
#include "playerdata/StoredKeys.h"

namespace pindrelle {

void GrantGems(int n, pd::Ref<GemManager>& display) {
  if (!display) display = pd::FindOfType<GemManager>();
  if (!display) GemManager::gemAmount = Read(kGemAmount);
  GemManager::gemAmount += n;
  CommitGemAmount(display);
}

}  // namespace pindrelle
